/*
 * Declares the pending_attachment_uploads table, a queue of uploads with their status and
 * attempts, generated from one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// id names the queue row and attachmentId the attachment, so the two must not be mixed up. A new
// row starts as "queued" with 0 attempts and no lastError.
#define KORVANE_PENDING_ATTACHMENT_UPLOADS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey().defaultsToUuid()) \
    C(QString, attachmentId, "attachment_id") \
    C(QString, taskId, "task_id") \
    C(std::optional<QString>, commentId, "comment_id") \
    C(QString, localPath, "local_path", .defaultsTo(QStringLiteral(""))) \
    C(QString, fileName, "file_name") \
    C(QString, mimeType, "mime_type") \
    C(qint64, sizeBytes, "size_bytes") \
    C(QString, sha256, "sha256") \
    C(QString, status, "status", .defaultsTo(QStringLiteral("queued"))) \
    C(qint64, attemptCount, "attempt_count", .defaultsTo(qint64(0))) \
    C(std::optional<QString>, lastError, "last_error") \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow())


struct PendingAttachmentUploadEntry
{
    KORVANE_PENDING_ATTACHMENT_UPLOADS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const PendingAttachmentUploadEntry&) const = default;
};

// localPath has a default and so is not an argument of insert(); a caller that has a path sets it
// on the returned companion.
struct PendingAttachmentUploadsCompanion
{
    KORVANE_PENDING_ATTACHMENT_UPLOADS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const PendingAttachmentUploadsCompanion&) const = default;

    static PendingAttachmentUploadsCompanion insert(const QString& attachmentId, const QString& taskId, const QString& fileName, const QString& mimeType, qint64 sizeBytes, const QString& sha256);
};

class PendingAttachmentUploadsTable : public Table<PendingAttachmentUploadEntry, PendingAttachmentUploadsCompanion>
{
public:
    PendingAttachmentUploadsTable();
};

} // namespace korvane
