#pragma once

#include "database/tables/tasks_table.h"

#include <QDate>
#include <QHash>
#include <QList>

namespace korvane {

// Tasks by the local day of their due date; undated tasks are left out. Within a day,
// timed tasks come first, then by due instant; equal keys keep their order.
QHash<QDate, QList<TaskEntry>> tasksByDueDay(const QList<TaskEntry>& tasks);

// A calendar chip: "HH:mm title" for a timed task, else the title.
QString calendarChipText(const TaskEntry& task);
// How many chips a day cell shows: 1 on compact windows (below 900), else 3.
int calendarMaxChips(int windowWidth);
// "+N" under the chips, empty when all fit.
QString calendarMoreText(int taskCount, int maxChips);

// A board column: 340 wide, or the window width − 88 below 430.
int boardColumnWidth(int windowWidth);

} // namespace korvane
