/*
 * Defines the mention_receipts table from its column list and builds companions for new receipts.
 */
#include "database/tables/mention_receipts_table.h"

namespace korvane {

MentionReceiptsTable::MentionReceiptsTable()
    : Table(QStringLiteral("mention_receipts"), QStringLiteral("MentionReceiptEntry"), QStringLiteral("MentionReceiptsCompanion"), false,
            {KORVANE_MENTION_RECEIPTS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// notifiedAt is not set here, so it falls to the column's current-time default.
MentionReceiptsCompanion MentionReceiptsCompanion::insert(const QString& mentionId)
{
    MentionReceiptsCompanion companion;
    companion.mentionId = mentionId;
    return companion;
}

} // namespace korvane
