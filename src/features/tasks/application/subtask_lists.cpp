/*
 * Picks subtasks by comparing their due dates with a day; those without a due date are left out of
 * both results. Whether a subtask is open is not tested here.
 */
#include "features/tasks/application/subtask_lists.h"

#include "features/tasks/application/task_calendar_day.h"

namespace korvane {

QList<CheckItemWithTask> subtasksDueBy(const QList<CheckItemWithTask>& items, const QDateTime& day)
{
    // For 5 May 14:00 the bound is 6 May 00:00: due 23:59 on the 5th is in, midnight is not.
    const QDateTime nextMidnight = day.date().addDays(1).startOfDay();
    QList<CheckItemWithTask> due;
    for (const CheckItemWithTask& pair : items) {
        if (pair.item.dueDate && *pair.item.dueDate < nextMidnight)
            due.append(pair);
    }
    return due;
}

QMap<QDateTime, QList<CheckItemWithTask>> subtasksByDayFrom(const QList<CheckItemWithTask>& items, const QDateTime& day)
{
    QMap<QDateTime, QList<CheckItemWithTask>> byDay;
    for (const CheckItemWithTask& pair : items) {
        // Compared to the instant: pass the day's midnight, or subtasks due earlier that day drop
        // out.
        if (pair.item.dueDate && *pair.item.dueDate >= day)
            byDay[localDayOf(*pair.item.dueDate)].append(pair);
    }
    return byDay;
}

} // namespace korvane
