/*
 * Derives days by calendar arithmetic on the given day, without reading the clock, and turns a due
 * instant into an optional local time and back.
 */
#include "features/tasks/domain/date_presets.h"

#include "shared/util/local_date_time.h"

namespace korvane {

namespace {

QDate firstOnOrAfter(const QDate& from, int weekday)
{
    // Adding 7 keeps the remainder from going negative: from Sunday (7) to Monday (1) it is (1 - 7
    // + 7) % 7 = 1 day.
    return from.addDays((weekday - from.dayOfWeek() + 7) % 7);
}

} // namespace

QDate presetTomorrow(const QDate& today)
{
    return today.addDays(1);
}

QDate presetWeekend(const QDate& today)
{
    return firstOnOrAfter(today, Qt::Saturday);
}

QDate presetNextWeek(const QDate& today)
{
    return firstOnOrAfter(today.addDays(1), Qt::Monday);
}

QDate presetInAWeek(const QDate& today)
{
    return today.addDays(7);
}

std::optional<QTime> chosenTimeOf(const std::optional<QDateTime>& initialDate)
{
    if (!initialDate)
        return std::nullopt;
    const QTime time = initialDate->toLocalTime().time();
    if (time.hour() == 0 && time.minute() == 0)
        return std::nullopt;
    return QTime(time.hour(), time.minute());
}

QDateTime dayAtChosenTime(const QDate& day, const std::optional<QTime>& time)
{
    return localDateTime(day, time.value_or(QTime(0, 0)));
}

QDate mondayOf(const QDate& day)
{
    // A Monday (1) stays put, and a Sunday (7) goes back six days.
    return day.addDays(1 - day.dayOfWeek());
}

} // namespace korvane
