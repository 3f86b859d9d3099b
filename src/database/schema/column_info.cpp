/*
 * Derives a column's default value and its SQL type from the kinds declared for it.
 */
#include "database/schema/column_info.h"

#include "database/converters/date_time_millis_converter.h"
#include "database/uuid.h"

namespace korvane {

SqlValue ColumnInfo::clientDefault() const
{
    return clientDefault(nowMillis());
}

SqlValue ColumnInfo::clientDefault(qint64 now) const
{
    switch (defaultKind) {
    case DefaultKind::Constant:
        return defaultValue;
    case DefaultKind::Now:
        return SqlValue(now);
    case DefaultKind::Uuid:
        // Each call makes a new id, so a caller that needs it twice must keep the result.
        return SqlValue(newUuid());
    case DefaultKind::None:
        break;
    }
    return {};
}

QString ColumnInfo::sqlType() const
{
    switch (kind) {
    case ColumnKind::Text:
        return QStringLiteral("TEXT");
    case ColumnKind::Real:
        return QStringLiteral("REAL");
    case ColumnKind::Integer:
    case ColumnKind::Boolean:
    case ColumnKind::DateTime:
        break;
    }
    // Booleans (0 or 1) and times (milliseconds) are stored as integers too.
    return QStringLiteral("INTEGER");
}

} // namespace korvane
