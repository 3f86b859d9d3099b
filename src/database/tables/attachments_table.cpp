/*
 * Defines the attachments table over its shared column list and fills companions for new
 * attachment rows.
 */
#include "database/tables/attachments_table.h"

namespace korvane {

AttachmentsTable::AttachmentsTable()
    : Table(QStringLiteral("attachments"), QStringLiteral("AttachmentEntry"), QStringLiteral("AttachmentsCompanion"), true,
            {KORVANE_ATTACHMENTS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// id is not set here because it defaults to a UUID, and status because it defaults to "pending";
// the optional columns are left to the caller.
AttachmentsCompanion AttachmentsCompanion::insert(const QString& taskId, const QString& fileName, const QString& mimeType, qint64 sizeBytes, const QString& sha256)
{
    AttachmentsCompanion companion;
    companion.taskId = taskId;
    companion.fileName = fileName;
    companion.mimeType = mimeType;
    companion.sizeBytes = sizeBytes;
    companion.sha256 = sha256;
    return companion;
}

} // namespace korvane
