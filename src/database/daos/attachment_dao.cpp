/*
 * Writes attachment rows and the rows of the upload queue, and reads them back once or as live
 * lists. A new attachment gets a queue row that carries its id; markUploadState() records progress
 * on that row and dequeue() removes it. softDelete() stamps the attachment and clears its queue
 * rows. The attachment reads skip stamped rows, so a deleted one stays in the table but leaves the
 * results. Work that spans two tables, or reads before it writes, runs in a transaction.
 */
#include "database/daos/attachment_dao.h"

#include "database/daos/dao_support.h"
#include "database/converters/date_time_millis_converter.h"
#include "database/korvane_database.h"
#include "database/uuid.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

namespace korvane {

namespace {

const QString kAttachments = QStringLiteral("attachments");
const QString kPendingUploads = QStringLiteral("pending_attachment_uploads");
const QString kQueuedStatus = QStringLiteral("queued");

} // namespace

PendingAttachmentIds AttachmentDao::createPendingWithUpload(const NewAttachment& attachment, const QString& localPath)
{
    return m_db.transaction([&] {
        PendingAttachmentIds ids;
        // The attachment goes first because the queue row stores its id.
        ids.attachmentId = createPending(attachment);
        ids.uploadId = enqueueUpload(ids.attachmentId, attachment, localPath);
        return ids;
    });
}

QString AttachmentDao::createPending(const NewAttachment& attachment)
{
    // One reading of the clock serves both stamps, so a new row starts with createdAt equal to
    // updatedAt.
    const QDateTime now = stampNow();
    AttachmentsCompanion row = AttachmentsCompanion::insert(attachment.taskId, attachment.fileName, attachment.mimeType,
                                                            attachment.sizeBytes, attachment.sha256);
    row.id = newUuid();
    row.projectId = attachment.projectId;
    row.commentId = Value<QString>::null();
    row.uploadedByUserId = actingUserId();
    row.createdAt = now;
    row.updatedAt = now;
    m_db.insert(m_db.attachments(), row);
    return row.id.value();
}

QString AttachmentDao::enqueueUpload(const QString& attachmentId, const NewAttachment& attachment, const QString& localPath)
{
    const QDateTime now = stampNow();
    // The queue row repeats the name, type, size and hash, so an upload is described without
    // looking up its attachment.
    PendingAttachmentUploadsCompanion row = PendingAttachmentUploadsCompanion::insert(
        attachmentId, attachment.taskId, attachment.fileName, attachment.mimeType, attachment.sizeBytes, attachment.sha256);
    row.id = newUuid();
    row.commentId = Value<QString>::null();
    row.localPath = localPath;
    row.status = kQueuedStatus;
    row.attemptCount = qint64(0);
    row.lastError = Value<QString>::null();
    row.createdAt = now;
    row.updatedAt = now;
    m_db.insert(m_db.pendingAttachmentUploads(), row);
    return row.id.value();
}

std::optional<AttachmentEntry> AttachmentDao::findByHash(const QString& sha256, const QString& taskId)
{
    // Live rows can share a hash within a task. The id settles ties between equal creation times,
    // so the same row is found on each call.
    return m_db.selectOne(m_db.attachments(),
                          QStringLiteral("WHERE task_id = ?1 AND sha256 = ?2 AND deleted_at IS NULL "
                                         "ORDER BY created_at, id LIMIT 1"),
                          {taskId, sha256});
}

std::shared_ptr<LiveQuery<QList<AttachmentEntry>>> AttachmentDao::watchForTask(const QString& taskId)
{
    // The task id is captured by value because the query runs again after this call has returned.
    // The lambda also uses this object, which must therefore outlive the live query's runs.
    return m_db.watch<QList<AttachmentEntry>>({kAttachments}, [this, taskId] {
        return m_db.select(m_db.attachments(),
                           QStringLiteral("WHERE task_id = ?1 AND deleted_at IS NULL ORDER BY created_at, id"), {taskId});
    });
}

std::shared_ptr<LiveQuery<QList<PendingAttachmentUploadEntry>>> AttachmentDao::watchQueue()
{
    // There is no condition on the status, so an upload stays listed whatever markUploadState()
    // sets, until dequeue() or softDelete() removes its row.
    return m_db.watch<QList<PendingAttachmentUploadEntry>>({kPendingUploads}, [this] {
        return m_db.select(m_db.pendingAttachmentUploads(), QStringLiteral("ORDER BY created_at, id"));
    });
}

void AttachmentDao::markUploadState(const QString& uploadId, const QString& status, const std::optional<QString>& error,
                                    bool incrementAttempt)
{
    // The new count is computed from the row as read, so the read and the write
    // must not be split by another write.
    m_db.transaction([&] {
        const auto upload = m_db.selectOne(m_db.pendingAttachmentUploads(), QStringLiteral("WHERE id = ?1"), {uploadId});
        if (!upload)
            return;
        PendingAttachmentUploadsCompanion changes;
        changes.status = status;
        // A count read as 2 is written as 3. Without the flag the field stays unset and the stored
        // count is kept.
        if (incrementAttempt)
            changes.attemptCount = upload->attemptCount + 1;
        changes.lastError = error;
        changes.updatedAt = stampNow();
        m_db.update(m_db.pendingAttachmentUploads(), changes, QStringLiteral("id = ?1"), {uploadId});
    });
}

void AttachmentDao::dequeue(const QString& uploadId)
{
    // Only the queue row goes; the attachment row is not touched.
    m_db.deleteWhere(m_db.pendingAttachmentUploads(), QStringLiteral("id = ?1"), {uploadId});
}

void AttachmentDao::softDelete(const QString& attachmentId)
{
    // A removed attachment must not be uploaded afterwards.
    m_db.transaction([&] {
        const QDateTime now = stampNow();
        AttachmentsCompanion changes;
        changes.deletedAt = now;
        changes.updatedAt = now;
        // The condition does not look at deleted_at, so deleting an attachment again replaces its
        // stamp with a later one.
        m_db.update(m_db.attachments(), changes, QStringLiteral("id = ?1"), {attachmentId});
        // Matches by attachment id, so the caller needs no upload id, and finding no queued row is
        // not an error.
        m_db.deleteWhere(m_db.pendingAttachmentUploads(), QStringLiteral("attachment_id = ?1"), {attachmentId});
    });
}

} // namespace korvane
