#pragma once

#include "features/habits/domain/habit_stats.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvane {

// "янв." … "дек." for months 1 to 12.
QString habitMonthName(int month);
// "пн" … "вс" for weekdays 1 to 7.
QString habitWeekdayName(int weekday);

struct HabitScorePoint
{
    QDate date;
    double score = 0;

    bool operator==(const HabitScorePoint&) const = default;
};

// Ten points `period` calendar days apart, oldest first, the last one today.
QList<HabitScorePoint> habitScorePoints(const HabitValues& series, const QDate& today, int period);
// One label per point: the year (365 days), the month where it changes else the day
// (7 days), the month with the year where that changes (30 and 91 days).
QStringList habitScoreAxisLabels(const QList<HabitScorePoint>& points, int period);

// The overview's four figures as shown.
struct HabitOverview
{
    double score = 0;
    QString scoreText;  // "42%"
    QString monthText;  // "+5%" or "−3%"
    QString yearText;
    QString totalText;  // days done

    bool operator==(const HabitOverview&) const = default;
};
HabitOverview habitOverview(const HabitValues& series, const HabitValues& completion, const QDate& today);

struct HabitBar
{
    QString label;
    double value = 0;

    bool operator==(const HabitBar&) const = default;
};
// The last 12 buckets of weekly or monthly sums, oldest first.
QList<HabitBar> habitHistoryBars(const HabitValues& source, bool byMonth);
// A bar's value: whole numbers plain, others with one decimal after a point.
QString habitBarValueText(double value);

// The Mondays of the calendar's 20 weeks, oldest first, the current week last.
QList<QDate> habitCalendarMondays(const QDate& today);
// The heading of a calendar column: month and year for the first, else the month of a
// first day inside that week, else empty.
QString habitCalendarHeading(int column, const QDate& monday);

// The frequency chart's ten months (year * 100 + month), oldest first.
QList<qint64> habitFrequencyMonths(const QDate& today);
QString habitFrequencyMonthLabel(int index, qint64 monthKey);

// Round half away from zero, as the percentages are shown.
int roundHalfAway(double value);

} // namespace korvane
