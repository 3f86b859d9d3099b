/*
 * Declares the notification_receipts table, which records per dedupe key when a notification was
 * made known.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// dedupeKey is the primary key, so a key can be recorded once; a plain insert of the same key
// again conflicts.
#define KORVANE_NOTIFICATION_RECEIPTS_COLUMNS(C) \
    C(QString, dedupeKey, "dedupe_key", .primaryKey()) \
    C(QDateTime, notifiedAt, "notified_at", .defaultsToNow())


struct NotificationReceiptEntry
{
    KORVANE_NOTIFICATION_RECEIPTS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const NotificationReceiptEntry&) const = default;
};

struct NotificationReceiptsCompanion
{
    KORVANE_NOTIFICATION_RECEIPTS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const NotificationReceiptsCompanion&) const = default;

    static NotificationReceiptsCompanion insert(const QString& dedupeKey);
};

class NotificationReceiptsTable : public Table<NotificationReceiptEntry, NotificationReceiptsCompanion>
{
public:
    NotificationReceiptsTable();
};

} // namespace korvane
