/*
 * Keeps a list as pieces in the order they were added, each one finished row or one run of tasks.
 * rows() walks the pieces from the first, counting the rows it passes, and calls the context's
 * rowFor just for tasks inside the asked stretch.
 */
#include "features/tasks/presentation/task_row_stretches.h"

#include <algorithm>
#include <limits>

namespace korvane {

TaskRowStretches::TaskRowStretches(TaskRowContext context)
    : m_context(std::move(context))
{
}

void TaskRowStretches::addRow(TaskListRow row)
{
    m_pieces.emplace_back(std::move(row));
}

void TaskRowStretches::addTasks(QList<TaskEntry> tasks, bool markLast)
{
    if (!tasks.isEmpty())
        m_pieces.emplace_back(Tasks{std::move(tasks), std::nullopt, markLast});
}

void TaskRowStretches::addTasks(QList<TaskEntry> tasks, std::vector<qsizetype> positions, bool markLast)
{
    if (!positions.empty())
        m_pieces.emplace_back(Tasks{std::move(tasks), std::move(positions), markLast});
}

qsizetype TaskRowStretches::totalRows() const
{
    qsizetype total = 0;
    for (const auto& piece : m_pieces)
        total += std::holds_alternative<Tasks>(piece) ? std::get<Tasks>(piece).size() : 1;
    return total;
}

QList<TaskListRow> TaskRowStretches::rows(qsizetype from, qsizetype count) const
{
    QList<TaskListRow> rows;
    // A row is large: grown by appending, the list would keep up to as much again unused.
    rows.reserve(std::clamp<qsizetype>(totalRows() - from, 0, count));
    qsizetype at = 0; // the row the next piece begins at
    for (auto piece = m_pieces.cbegin(); piece != m_pieces.cend() && rows.size() < count; ++piece) {
        if (const auto* made = std::get_if<TaskListRow>(&*piece)) {
            if (at++ >= from)
                rows << *made;
            continue;
        }
        const Tasks& run = std::get<Tasks>(*piece);
        const qsizetype size = run.size();
        // With the run beginning at row 3 and from at 5, the first task made is number 2. A run
        // begun after from starts at 0, and one that ends before from makes nothing and is only
        // counted.
        for (qsizetype task = std::max<qsizetype>(0, from - at); task < size && rows.size() < count; ++task) {
            rows << m_context.rowFor(run.at(task));
            // Measured against the whole run, so a stretch that stops in the middle of a run marks
            // no row as the last.
            rows.last().lastInGroup = run.markLast && task == size - 1;
        }
        at += size;
    }
    return rows;
}

QList<TaskListRow> TaskRowStretches::makeAll() const
{
    return rows(0, std::numeric_limits<qsizetype>::max());
}

} // namespace korvane
