/*
 * Registers the activity_log table from its column list and builds companions for new log rows.
 */
#include "database/tables/activity_log_table.h"

namespace korvane {

ActivityLogTable::ActivityLogTable()
    : Table(QStringLiteral("activity_log"), QStringLiteral("ActivityLogEntry"), QStringLiteral("ActivityLogCompanion"), true,
            {KORVANE_ACTIVITY_LOG_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Sets the three columns that have neither a default nor an optional type.
ActivityLogCompanion ActivityLogCompanion::insert(const QString& id, const QString& type, const QString& payload)
{
    ActivityLogCompanion companion;
    companion.id = id;
    companion.type = type;
    companion.payload = payload;
    return companion;
}

} // namespace korvane
