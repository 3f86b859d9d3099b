#pragma once

#include <QtGlobal>

namespace korvane {

// Lower-cased texts laid end to end in one buffer, each padded with zero units to a
// whole number of four, compare four UTF-16 units at a time.

// Four UTF-16 units as one number that orders as they do, the first unit highest.
inline quint64 fourUnits(const char16_t* units)
{
    return (quint64(units[0]) << 48) | (quint64(units[1]) << 32) | (quint64(units[2]) << 16) | quint64(units[3]);
}

// Compares two padded texts by code units from unit `from` up to `common` (the shorter
// padded length): negative, zero or positive. Zero means one is a beginning of the other.
inline int comparePaddedUnits(const char16_t* a, const char16_t* b, quint32 common, quint32 from = 0)
{
    for (quint32 at = from; at < common; at += 4) {
        const quint64 unitsA = fourUnits(a + at);
        const quint64 unitsB = fourUnits(b + at);
        if (unitsA != unitsB)
            return unitsA < unitsB ? -1 : 1;
    }
    return 0;
}

} // namespace korvane
