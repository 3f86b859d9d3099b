#pragma once

#include "database/daos/new_attachment.h"
#include "database/daos/pending_attachment_ids.h"
#include "database/live_query.h"
#include "database/tables/attachments_table.h"
#include "database/tables/pending_attachment_uploads_table.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;

// Attachment rows and this device's queue of files still to upload. Only the rows
// are kept here; no bytes are transferred.
class AttachmentDao
{
public:
    explicit AttachmentDao(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    KorvaneDatabase& attachedDatabase() const { return m_db; }

    // The attachment row ("pending") and its upload ("queued") together or not at
    // all, so no attachment waits forever for an upload nobody queued.
    PendingAttachmentIds createPendingWithUpload(const NewAttachment& attachment, const QString& localPath);
    // The two halves of the above, for a caller that runs its own transaction.
    QString createPending(const NewAttachment& attachment);
    QString enqueueUpload(const QString& attachmentId, const NewAttachment& attachment, const QString& localPath);

    // The task's oldest live attachment with that fingerprint.
    std::optional<AttachmentEntry> findByHash(const QString& sha256, const QString& taskId);
    // The task's live attachments, oldest first.
    std::shared_ptr<LiveQuery<QList<AttachmentEntry>>> watchForTask(const QString& taskId);
    // Every queued upload of every task, oldest first.
    std::shared_ptr<LiveQuery<QList<PendingAttachmentUploadEntry>>> watchQueue();

    // Sets the upload's status and last error (none clears it), counting one more
    // attempt when asked. An id no longer queued is left alone.
    void markUploadState(const QString& uploadId, const QString& status, const std::optional<QString>& error = std::nullopt,
                         bool incrementAttempt = false);
    void dequeue(const QString& uploadId);
    // Marks the attachment deleted and drops its queued upload, if any.
    void softDelete(const QString& attachmentId);

private:
    KorvaneDatabase& m_db;
};

} // namespace korvane
