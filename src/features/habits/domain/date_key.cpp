#include "features/habits/domain/date_key.h"

namespace korvane {

qint64 dateKeyFor(const QDate& localDate)
{
    return qint64(localDate.year()) * 10000 + localDate.month() * 100 + localDate.day();
}

qint64 dateKeyFor(const QDateTime& moment)
{
    return dateKeyFor(moment.toLocalTime().date());
}

} // namespace korvane
