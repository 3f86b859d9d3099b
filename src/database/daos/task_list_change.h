#pragma once

#include "database/tables/tasks_table.h"

#include <QList>

#include <optional>
#include <vector>

namespace korvane {

// One row of a live task list that came, went, moved or changed: it left position
// `from` (none: it was not listed) and now stands at `to` with the content `row`
// (none: it left the list). Positions count in the list as it is between the steps.
struct TaskListRowChange
{
    QString taskId;
    std::optional<qsizetype> from;
    std::optional<qsizetype> to;
    std::optional<TaskEntry> row;

    bool operator==(const TaskListRowChange&) const = default;
};

// What the last `changed` of a live task list did to it: the row changes in the
// order they were made, or `everything` when the list was built afresh (the first
// answer, a change the row copy could not judge one row at a time).
struct TaskListChange
{
    bool everything = true;
    std::vector<TaskListRowChange> rows;
    // With `everything`: the list was made again equal to the one before (its rows now
    // share the texts of the rows in memory), so nothing shown changed.
    bool madeAgainEqual = false;

    static TaskListChange whole() { return {}; }
    static TaskListChange equalList() { return {true, {}, true}; }
    bool operator==(const TaskListChange&) const = default;
};

// Makes the changes of one step on a list that held the same rows before it.
inline void applyRowChange(QList<TaskEntry>& tasks, const TaskListRowChange& change)
{
    if (change.from && change.to && *change.from == *change.to) {
        tasks[*change.from] = *change.row;
        return;
    }
    if (change.from)
        tasks.removeAt(*change.from);
    if (change.to)
        tasks.insert(*change.to, *change.row);
}

// A live task list that can tell what its last `changed` did, row by row.
class TaskListChangeSource
{
public:
    virtual ~TaskListChangeSource() = default;
    virtual const TaskListChange& lastChange() const = 0;
};

} // namespace korvane
