#pragma once

#include "database/tables/tasks_table.h"

#include <QList>

#include <compare>

namespace korvane {

// The keys of a day's order, worked out once per task. A task without a due date sorts
// with the untimed ones. Letting it skip the time step and meet timed tasks on
// priority alone would make the order cyclic (timed P4 < untimed P1 < dateless P2 <
// timed P4), and a cyclic comparator is undefined behaviour for std::sort.
struct TimedFirstKey
{
    bool untimed = true;
    qint64 dueMillis = 0; // 0 unless timed
    qint64 priority = 0;
    qint64 sortOrder = 0;
    qint64 negatedCreatedMillis = 0; // newest first

    static TimedFirstKey of(const TaskEntry& task);
    auto operator<=>(const TimedFirstKey&) const = default;
};

// The order of a day's tasks: tasks with a time of day first, by instant; then the
// rest (untimed or without a due date) by priority (P1 first), sort order, and the
// newest first. Negative, zero or positive.
int compareTimedFirst(const TaskEntry& a, const TaskEntry& b);

// A sorted copy; the input stays as it is. Tasks equal in every key keep their order.
QList<TaskEntry> sortTimedFirst(const QList<TaskEntry>& tasks);

} // namespace korvane
