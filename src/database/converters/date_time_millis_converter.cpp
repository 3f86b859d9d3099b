/*
 * Converts between QDateTime and the integer milliseconds kept in the database. toSqlMillis()
 * delegates to toSql(), so range bounds and stored values are computed the same way.
 */
#include "database/converters/date_time_millis_converter.h"

#include "database/sqlite/database_error.h"

#include <sqlite3.h>

namespace korvane {

qint64 DateTimeMillisConverter::toSql(const QDateTime& value)
{
    // QDateTime keeps whole milliseconds already, so there is nothing to round.
    return value.toMSecsSinceEpoch();
}

QDateTime DateTimeMillisConverter::fromSql(qint64 millis)
{
    // Both bounds are compared directly, without taking an absolute value, which would overflow
    // for the smallest qint64.
    if (millis > kMaxMillis || millis < -kMaxMillis)
        throw DatabaseError(SQLITE_MISMATCH, QStringLiteral("stored date-time %1 is out of range").arg(millis));
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
}

qint64 nowMillis()
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 toSqlMillis(const QDateTime& value)
{
    return DateTimeMillisConverter::toSql(value);
}

QString dateTimeText(const QDateTime& value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace korvane
