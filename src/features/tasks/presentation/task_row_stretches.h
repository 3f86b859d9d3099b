#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_screen_rows.h"

#include <QList>

#include <optional>
#include <variant>
#include <vector>

namespace korvane {

// The rows of a long list as a plan: rows made already (headers, spacers, the add
// row) and runs of tasks whose rows are made from the context only when asked, a
// stretch at a time, so that a list of thousands of tasks can be made over several
// turns. The stretches joined up are the rows making them all at once gives.
class TaskRowStretches
{
public:
    explicit TaskRowStretches(TaskRowContext context);

    void addRow(TaskListRow row);
    // The tasks' rows, the last one marked the end of its group when `markLast`.
    void addTasks(QList<TaskEntry> tasks, bool markLast);
    // The rows of the tasks at `positions` in `tasks` (a list shared, not copied).
    void addTasks(QList<TaskEntry> tasks, std::vector<qsizetype> positions, bool markLast);

    // Rows [from, from + count) of the list, fewer at its end.
    QList<TaskListRow> rows(qsizetype from, qsizetype count) const;
    QList<TaskListRow> makeAll() const;

private:
    struct Tasks
    {
        QList<TaskEntry> tasks;
        // Where the run's tasks stand in `tasks`; none: all of them, in order.
        std::optional<std::vector<qsizetype>> positions;
        bool markLast;

        qsizetype size() const { return positions ? qsizetype(positions->size()) : tasks.size(); }
        const TaskEntry& at(qsizetype i) const { return tasks.at(positions ? (*positions)[size_t(i)] : i); }
    };

    qsizetype totalRows() const;

    TaskRowContext m_context;
    std::vector<std::variant<TaskListRow, Tasks>> m_pieces;
};

} // namespace korvane
