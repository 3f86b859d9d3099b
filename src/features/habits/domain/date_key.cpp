#include "features/habits/domain/date_key.h"

namespace korvane {

qint64 dateKeyFor(const QDate& localDate)
{
    return qint64(localDate.year()) * 10000 + localDate.month() * 100 + localDate.day();
}

qint64 dateKeyFor(const QDateTime& moment)
{
    // Read in the value's own zone: a UTC value counts on its UTC day, a local one on its local day.
    return dateKeyFor(moment.date());
}

} // namespace korvane
