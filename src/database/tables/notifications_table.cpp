/*
 * Defines the notifications table from its column list and builds companions for new
 * notifications.
 */
#include "database/tables/notifications_table.h"

namespace korvane {

NotificationsTable::NotificationsTable()
    : Table(QStringLiteral("notifications"), QStringLiteral("NotificationEntry"), QStringLiteral("NotificationsCompanion"), true,
            {KORVANE_NOTIFICATIONS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// id is not set here because it defaults to a UUID; the actor, project, task and comment are
// optional.
NotificationsCompanion NotificationsCompanion::insert(const QString& type, const QString& title, const QString& dedupeKey)
{
    NotificationsCompanion companion;
    companion.type = type;
    companion.title = title;
    companion.dedupeKey = dedupeKey;
    return companion;
}

} // namespace korvane
