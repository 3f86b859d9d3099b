#pragma once

#include "database/tables/tasks_table.h"
#include "features/search/domain/search_query.h"
#include "shared/providers/live_value.h"

#include <QList>

#include <functional>
#include <memory>

namespace korvane {

class VisibleTaskIndex;

// Finds visible tasks by free text and by the conditions of the filter language,
// narrowed by a completion segment.
class SearchRepository
{
public:
    using IndexSource = std::function<std::shared_ptr<VisibleTaskIndex>()>;

    explicit SearchRepository(IndexSource index)
        : m_index(std::move(index))
    {
    }

    // The matching tasks in the open-task order, kept current after every change; many
    // are found a stretch at a time (an IndexedTaskList built in stretches).
    std::shared_ptr<LiveValue<QList<TaskEntry>>> watchSearch(const SearchQuery& query) const;
    // While the index of tasks first loads (watchSearch() is loading): up to `count` of
    // the first results, in their order, found in the rows in memory; none when they
    // are not at hand (the rows are still read, or they lie deep in a big account).
    QList<TaskEntry> firstResultsWhileLoading(const SearchQuery& query, qsizetype count) const;

private:
    IndexSource m_index;
};

} // namespace korvane
