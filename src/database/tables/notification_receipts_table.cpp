/*
 * Defines the notification_receipts table from its column list and builds companions for new
 * receipts.
 */
#include "database/tables/notification_receipts_table.h"

namespace korvane {

NotificationReceiptsTable::NotificationReceiptsTable()
    : Table(QStringLiteral("notification_receipts"), QStringLiteral("NotificationReceiptEntry"), QStringLiteral("NotificationReceiptsCompanion"), false,
            {KORVANE_NOTIFICATION_RECEIPTS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Only the key is needed, since notifiedAt defaults to the time of the insert.
NotificationReceiptsCompanion NotificationReceiptsCompanion::insert(const QString& dedupeKey)
{
    NotificationReceiptsCompanion companion;
    companion.dedupeKey = dedupeKey;
    return companion;
}

} // namespace korvane
