#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace korvane {

// The local date-time showing this wall-clock time on this date. A time that the
// clock skips (the hour lost when daylight-saving time starts) moves forward by
// the size of the skip, as a clock set by hand would; QDateTime alone makes it invalid.
QDateTime localDateTime(const QDate& date, const QTime& time);

// The same wall-clock time `days` calendar days later (or earlier), whatever the
// length of the days in between.
QDateTime addCalendarDays(const QDateTime& value, qint64 days);

} // namespace korvane
