#include "shared/util/local_date_time.h"

namespace korvane {

QDateTime localDateTime(const QDate& date, const QTime& time)
{
    QDateTime result(date, time);
    if (result.isValid() || !date.isValid() || !time.isValid())
        return result;
    // Inside a gap: read the wall clock with the offset in force before the gap.
    const QDateTime wallClockAsUtc(date, time, Qt::UTC);
    const int offsetBefore = wallClockAsUtc.addSecs(-12 * 3600).toLocalTime().offsetFromUtc();
    return wallClockAsUtc.addSecs(-offsetBefore).toLocalTime();
}

QDateTime addCalendarDays(const QDateTime& value, qint64 days)
{
    const QDateTime local = value.toLocalTime();
    return localDateTime(local.date().addDays(days), local.time());
}

} // namespace korvane
