#pragma once

#include <QDateTime>

namespace korvane {

// A due date without a time of day is stored as local midnight; a value counts as
// timed when its local hour, minute or second is not zero (milliseconds ignored).
bool hasDueTime(const QDateTime& value);

// Like hasDueTime, but a stray millisecond also counts (the calendar's day sort).
bool hasMeaningfulTime(const QDateTime& value);

// Timed values first; two timed values by instant; two untimed ones are equal.
// Negative, zero or positive.
int compareDueTimeOfDay(const QDateTime& a, const QDateTime& b);

} // namespace korvane
