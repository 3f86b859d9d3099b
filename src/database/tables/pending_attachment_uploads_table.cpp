/*
 * Defines the pending_attachment_uploads table from its column list and builds companions for new
 * uploads.
 */
#include "database/tables/pending_attachment_uploads_table.h"

namespace korvane {

PendingAttachmentUploadsTable::PendingAttachmentUploadsTable()
    : Table(QStringLiteral("pending_attachment_uploads"), QStringLiteral("PendingAttachmentUploadEntry"), QStringLiteral("PendingAttachmentUploadsCompanion"), false,
            {KORVANE_PENDING_ATTACHMENT_UPLOADS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// sizeBytes sits between two strings, but the first four arguments share one type, so the compiler
// will not catch them being swapped.
PendingAttachmentUploadsCompanion PendingAttachmentUploadsCompanion::insert(const QString& attachmentId, const QString& taskId, const QString& fileName, const QString& mimeType, qint64 sizeBytes, const QString& sha256)
{
    PendingAttachmentUploadsCompanion companion;
    companion.attachmentId = attachmentId;
    companion.taskId = taskId;
    companion.fileName = fileName;
    companion.mimeType = mimeType;
    companion.sizeBytes = sizeBytes;
    companion.sha256 = sha256;
    return companion;
}

} // namespace korvane
