#pragma once

#include <QDateTime>

namespace korvane {

// Every date-time column is stored as INTEGER milliseconds since the epoch in UTC
// and read back in the device's local time.
class DateTimeMillisConverter
{
public:
    static constexpr qint64 kMaxMillis = 8'640'000'000'000'000LL;

    static qint64 toSql(const QDateTime& value);
    // Throws DatabaseError for a value outside ±8.64e15 ms.
    static QDateTime fromSql(qint64 millis);
};

// Current UTC time in whole milliseconds: the default of every created/updated stamp.
qint64 nowMillis();
// The same number toSql() stores; used for the bounds of time ranges in conditions.
qint64 toSqlMillis(const QDateTime& value);
// "2024-01-05 09:30:00.000" in local time: the text form of a stored date-time.
QString dateTimeText(const QDateTime& value);

} // namespace korvane
