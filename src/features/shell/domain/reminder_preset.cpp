/*
 * Works out reminder times on the local calendar: the day is stepped as a date and the clock time
 * applied afterwards, so a clock change does not shift the hour.
 */
#include "features/shell/domain/reminder_preset.h"

#include "shared/util/local_date_time.h"

namespace korvane {

QDateTime upcomingReminderAt(const QDateTime& now, const QTime& timeOfDay)
{
    const QDate today = now.toLocalTime().date();
    const QDateTime todayAt = localDateTime(today, timeOfDay);
    // Strictly later: at exactly 18:00 the 18:00 preset already means tomorrow.
    if (todayAt > now)
        return todayAt;
    return localDateTime(today.addDays(1), timeOfDay);
}

QDateTime tomorrowMidnight(const QDateTime& now)
{
    return localDateTime(now.toLocalTime().date().addDays(1), QTime(0, 0));
}

} // namespace korvane
