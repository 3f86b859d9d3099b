/*
 * Groups tasks by local due day for a calendar, and derives chip texts, chip counts and column
 * widths from plain values, keeping no state.
 */
#include "features/tasks/domain/calendar_layout_rules.h"

#include "shared/util/due_time.h"

#include <algorithm>

namespace korvane {

QHash<QDate, QList<TaskEntry>> tasksByDueDay(const QList<TaskEntry>& tasks)
{
    QHash<QDate, QList<TaskEntry>> days;
    for (const TaskEntry& task : tasks) {
        if (task.dueDate)
            days[task.dueDate->toLocalTime().date()] << task;
    }
    for (auto it = days.begin(); it != days.end(); ++it) {
        // Both due dates can be dereferenced here, since only dated tasks were put into the
        // groups.
        std::stable_sort(it->begin(), it->end(), [](const TaskEntry& a, const TaskEntry& b) {
            const bool timedA = hasMeaningfulTime(*a.dueDate);
            const bool timedB = hasMeaningfulTime(*b.dueDate);
            // Whether a task is timed outranks its instant, so a task at 18:00 still comes before
            // an untimed one.
            if (timedA != timedB)
                return timedA;
            return *a.dueDate < *b.dueDate;
        });
    }
    return days;
}

QString calendarChipText(const TaskEntry& task)
{
    if (task.dueDate && hasMeaningfulTime(*task.dueDate))
        return task.dueDate->toLocalTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') + task.title;
    return task.title;
}

int calendarMaxChips(int windowWidth)
{
    return windowWidth < 900 ? 1 : 3;
}

QString calendarMoreText(int taskCount, int maxChips)
{
    // Five tasks with three chips give "+2"; exactly three give an empty text.
    return taskCount > maxChips ? QStringLiteral("+") + QString::number(taskCount - maxChips) : QString();
}

int boardColumnWidth(int windowWidth)
{
    return windowWidth >= 430 ? 340 : windowWidth - 88;
}

} // namespace korvane
