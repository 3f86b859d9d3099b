/*
 * Lays out a Monday-first month and shifts between months, working from day 1 so that month
 * lengths never clamp a date.
 */
#include "features/tasks/domain/month_grid.h"

namespace korvane {

QDate MonthGrid::dayAt(int cell) const
{
    const int day = cell - leading + 1;
    if (day < 1 || day > daysInMonth)
        return {};
    return QDate(firstDay.year(), firstDay.month(), day);
}

MonthGrid monthGrid(const QDate& anyDayOfMonth)
{
    MonthGrid grid;
    grid.firstDay = QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
    grid.daysInMonth = grid.firstDay.daysInMonth();
    grid.leading = grid.firstDay.dayOfWeek() - 1;
    // Adding 6 rounds up to whole weeks: 6 leading cells and 30 days give 42 / 7 = 6.
    grid.rows = (grid.leading + grid.daysInMonth + 6) / 7;
    return grid;
}

QDate shiftMonth(const QDate& month, int delta)
{
    const QDate first(month.year(), month.month(), 1);
    return first.addMonths(delta);
}

} // namespace korvane
