/*
 * Tells timed due dates from date-only ones by their local clock time and orders them by that test
 * first.
 */
#include "shared/util/due_time.h"

namespace korvane {

bool hasDueTime(const QDateTime& value)
{
    const QTime time = value.toLocalTime().time();
    return time.hour() != 0 || time.minute() != 0 || time.second() != 0;
}

bool hasMeaningfulTime(const QDateTime& value)
{
    return hasDueTime(value) || value.toLocalTime().time().msec() != 0;
}

int compareDueTimeOfDay(const QDateTime& a, const QDateTime& b)
{
    const bool aTimed = hasDueTime(a);
    const bool bTimed = hasDueTime(b);
    if (aTimed != bTimed)
        return aTimed ? -1 : 1;
    if (!aTimed)
        return 0;
    // Whole instants are compared, date included: 09:00 tomorrow sorts after 18:00 today.
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

} // namespace korvane
