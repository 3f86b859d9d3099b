#pragma once

#include "database/tables/tasks_table.h"

#include <QList>

namespace korvane {

// The order of a day's tasks: tasks with a time of day first, by instant; then the
// rest (untimed or without a due date) by priority (P1 first), sort order, and the
// newest first. Negative, zero or positive.
int compareTimedFirst(const TaskEntry& a, const TaskEntry& b);

// A sorted copy; the input stays as it is. Tasks equal in every key keep their order.
QList<TaskEntry> sortTimedFirst(const QList<TaskEntry>& tasks);

} // namespace korvane
