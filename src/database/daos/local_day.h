#pragma once

#include "database/converters/date_time_millis_converter.h"

#include <QDate>
#include <QDateTime>

namespace korvane {

// One local calendar day: from its midnight to the next day's midnight, as UTC
// milliseconds. A day with a clock change is 23 or 25 hours long.
struct LocalDay
{
    qint64 start = 0;
    qint64 end = 0;

    static LocalDay of(const QDateTime& time)
    {
        const QDate date = time.date();
        return {toSqlMillis(date.startOfDay()), toSqlMillis(date.addDays(1).startOfDay())};
    }
};

} // namespace korvane
