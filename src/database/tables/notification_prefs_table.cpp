/*
 * Defines the notification_prefs table from its column list and builds companions for new
 * preference rows.
 */
#include "database/tables/notification_prefs_table.h"

namespace korvane {

NotificationPrefsTable::NotificationPrefsTable()
    : Table(QStringLiteral("notification_prefs"), QStringLiteral("NotificationPrefEntry"), QStringLiteral("NotificationPrefsCompanion"), true,
            {KORVANE_NOTIFICATION_PREFS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// With only id set, the switches fall to their defaults, which are all on.
NotificationPrefsCompanion NotificationPrefsCompanion::insert(const QString& id)
{
    NotificationPrefsCompanion companion;
    companion.id = id;
    return companion;
}

} // namespace korvane
