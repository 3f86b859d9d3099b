#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace korvane {

// Which tasks a search shows when its text has no completion word.
enum class SearchCompletionFilter { All, Active, Completed };

// A search as typed: the text (untrimmed) and the completion segment.
struct SearchQuery
{
    QString text;
    SearchCompletionFilter completion = SearchCompletionFilter::Active;

    SearchQuery copyWith(std::optional<QString> newText, std::optional<SearchCompletionFilter> newCompletion = {}) const
    {
        return {newText.value_or(text), newCompletion.value_or(completion)};
    }

    bool operator==(const SearchQuery&) const = default;
};

inline size_t qHash(const SearchQuery& query, size_t seed = 0)
{
    return qHashMulti(seed, query.text, int(query.completion));
}

} // namespace korvane
