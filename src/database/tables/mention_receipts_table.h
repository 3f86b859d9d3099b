/*
 * Declares the mention_receipts table, which records per mention when it was notified.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// The mention's id is itself the primary key, so there is at most one receipt per mention and a
// plain second insert conflicts.
#define KORVANE_MENTION_RECEIPTS_COLUMNS(C) \
    C(QString, mentionId, "mention_id", .primaryKey()) \
    C(QDateTime, notifiedAt, "notified_at", .defaultsToNow())


struct MentionReceiptEntry
{
    KORVANE_MENTION_RECEIPTS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const MentionReceiptEntry&) const = default;
};

struct MentionReceiptsCompanion
{
    KORVANE_MENTION_RECEIPTS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const MentionReceiptsCompanion&) const = default;

    static MentionReceiptsCompanion insert(const QString& mentionId);
};

class MentionReceiptsTable : public Table<MentionReceiptEntry, MentionReceiptsCompanion>
{
public:
    MentionReceiptsTable();
};

} // namespace korvane
