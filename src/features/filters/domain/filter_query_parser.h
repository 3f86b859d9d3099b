#pragma once

#include "features/filters/domain/filter_query.h"
#include "features/filters/domain/filter_query_parse_result.h"

#include <QString>

#include <optional>

namespace korvane {

// Reads a filter line: white-space separated words, some of which are conditions
// (keywords in Russian or English, "#project", "@label", "p1"…). There are no date
// literals and no operators; anything unrecognised is left for free-text search.
// Stateless: one constant instance serves everybody.
class FilterQueryParser
{
public:
    // `defaultCompleted` is where `completed` starts before a completion word
    // overrides it; none means open and completed tasks alike.
    FilterQueryParseResult parseWithRemainder(const QString& text, std::optional<bool> defaultCompleted = false) const;

    // For saved and built-in filters: open tasks unless the line says otherwise, and
    // the unrecognised words are dropped.
    FilterQuery parse(const QString& text) const;
};

} // namespace korvane
