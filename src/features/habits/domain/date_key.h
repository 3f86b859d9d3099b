#pragma once

#include <QDate>
#include <QDateTime>

namespace korvane {

// The day of a habit mark as stored in habit_entries.date_key: year * 10000 +
// month * 100 + day of the local calendar date, so 5 March 2024 is 20240305.
qint64 dateKeyFor(const QDate& localDate);
// The key of the date-time's calendar day, read in its own zone (local for local values).
qint64 dateKeyFor(const QDateTime& moment);

} // namespace korvane
