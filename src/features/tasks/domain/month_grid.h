#pragma once

#include <QDate>

namespace korvane {

// A Monday-first month grid: `leading` blank (or neighbouring) cells before day 1,
// then the month's days, in whole weeks.
struct MonthGrid
{
    QDate firstDay;
    int daysInMonth = 0;
    int leading = 0;
    int rows = 0;

    int cells() const { return rows * 7; }
    // The day of cell i (row by row); invalid for a cell outside the month.
    QDate dayAt(int cell) const;
    // The day of cell i, neighbouring months included.
    QDate spilledDayAt(int cell) const { return firstDay.addDays(cell - leading); }
    bool operator==(const MonthGrid&) const = default;
};

MonthGrid monthGrid(const QDate& anyDayOfMonth);
// The first day of the month `delta` months from `month`'s.
QDate shiftMonth(const QDate& month, int delta);

} // namespace korvane
