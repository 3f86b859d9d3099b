#pragma once

#include "features/filters/domain/filter_query.h"

#include <QString>

namespace korvane {

// A parsed filter line: its conditions, and the words that were no condition, as
// typed and in their order, joined by one space (empty when every word was one).
struct FilterQueryParseResult
{
    FilterQuery query;
    QString remainder;
};

} // namespace korvane
