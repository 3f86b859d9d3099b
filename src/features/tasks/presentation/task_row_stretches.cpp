#include "features/tasks/presentation/task_row_stretches.h"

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
        m_pieces.emplace_back(Tasks{std::move(tasks), markLast});
}

qsizetype TaskRowStretches::totalRows() const
{
    qsizetype total = 0;
    for (const auto& piece : m_pieces)
        total += std::holds_alternative<Tasks>(piece) ? std::get<Tasks>(piece).tasks.size() : 1;
    return total;
}

bool TaskRowStretches::makeNext(QList<TaskListRow>& rows, qsizetype count)
{
    // A row is large: grown by appending, the list would keep up to as much again unused.
    if (m_piece == 0 && m_task == 0)
        rows.reserve(rows.size() + totalRows());
    qsizetype left = count < 0 ? std::numeric_limits<qsizetype>::max() : count;
    for (; m_piece < m_pieces.size() && left > 0; ++m_piece) {
        if (const auto* made = std::get_if<TaskListRow>(&m_pieces[m_piece])) {
            rows << *made;
            --left;
            continue;
        }
        const Tasks& run = std::get<Tasks>(m_pieces[m_piece]);
        const qsizetype end = run.tasks.size() - m_task <= left ? run.tasks.size() : m_task + left;
        left -= end - m_task;
        for (; m_task < end; ++m_task) {
            rows << m_context.rowFor(run.tasks.at(m_task));
            rows.last().lastInGroup = run.markLast && m_task == run.tasks.size() - 1;
        }
        if (m_task < run.tasks.size())
            return false;
        m_task = 0;
    }
    return m_piece == m_pieces.size();
}

QList<TaskListRow> TaskRowStretches::makeAll()
{
    QList<TaskListRow> rows;
    makeNext(rows, -1);
    return rows;
}

} // namespace korvane
