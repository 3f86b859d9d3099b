/*
 * Puts files into a task's attachment list and upload queue, and offers live queries over both. A
 * file is fingerprinted, checked for size and looked up by hash before new rows are created.
 * Retrying and cancelling take the id of the upload, while removing takes the id of the
 * attachment.
 */
#include "features/attachments/application/attachment_repository.h"

#include "database/daos/attachment_dao.h"
#include "database/korvane_database.h"
#include "features/attachments/application/file_fingerprint.h"
#include "features/attachments/domain/attachment_policy.h"
#include "database/database_providers.h"

#include <stdexcept>

namespace korvane {

std::optional<QString> AttachmentRepository::enqueueFile(const QString& path, const QString& fileName,
                                                         const QString& mimeType, const std::optional<QString>& projectId,
                                                         const QString& taskId)
{
    return enqueueFingerprinted(path, FileFingerprint::of(path), fileName, mimeType, projectId, taskId);
}

std::optional<QString> AttachmentRepository::enqueueFingerprinted(const QString& path, const FileFingerprint& fingerprint,
                                                                  const QString& fileName, const QString& mimeType,
                                                                  const std::optional<QString>& projectId,
                                                                  const QString& taskId)
{
    // Comes before the size check: a file that could not be opened has size 0 and would otherwise
    // be refused as empty instead of raising an error.
    if (!fingerprint.error.isEmpty())
        throw std::runtime_error("cannot read the attachment: " + fingerprint.error.toStdString());
    // An oversized file has a hash of only its first part, so it must be turned away before the
    // hash is used for the lookup.
    if (attachmentRejectionReason(fingerprint.size))
        return std::nullopt;
    AttachmentDao& dao = m_db.attachmentDao();
    // The duplicate check and the inserts in one transaction: two quick enqueues of
    // the same file cannot both insert.
    return m_db.transaction([&]() -> std::optional<QString> {
        // The lookup is limited to this task. On a match the given path, name and MIME type are
        // ignored and nothing is inserted.
        if (const auto existing = dao.findByHash(fingerprint.sha256, taskId))
            return existing->id;
        // Filled by position, so swapping neighbouring texts such as the file name and MIME type
        // would still compile.
        NewAttachment attachment{taskId, projectId, fileName, mimeType, fingerprint.size, fingerprint.sha256};
        return dao.createPendingWithUpload(attachment, path).attachmentId;
    });
}

void AttachmentRepository::retry(const QString& uploadId)
{
    // The state goes back to "queued" before drainQueue is called.
    m_db.attachmentDao().markUploadState(uploadId, QStringLiteral("queued"));
    drainQueue();
}

void AttachmentRepository::cancel(const QString& uploadId)
{
    m_db.attachmentDao().dequeue(uploadId);
}

void AttachmentRepository::remove(const QString& attachmentId)
{
    m_db.attachmentDao().softDelete(attachmentId);
}

std::optional<QString> AttachmentRepository::downloadUrl(const QString&) const
{
    return std::nullopt;
}

void AttachmentRepository::drainQueue()
{
}

// The repository keeps a reference to the database, which therefore has to outlive every holder of
// the shared pointer.
const Provider<std::shared_ptr<AttachmentRepository>> attachmentRepositoryProvider{
    "attachmentRepositoryProvider",
    [](ProviderScope& scope) { return std::make_shared<AttachmentRepository>(*scope.read(databaseProvider)); }};

const Provider<std::shared_ptr<LiveQuery<QList<PendingAttachmentUploadEntry>>>> attachmentQueueProvider{
    "attachmentQueueProvider", [](ProviderScope& scope) { return scope.read(databaseProvider)->attachmentDao().watchQueue(); }};

std::shared_ptr<LiveQuery<QList<AttachmentEntry>>> watchAttachmentsForTask(ProviderScope& scope, const QString& taskId)
{
    return scope.read(databaseProvider)->attachmentDao().watchForTask(taskId);
}

} // namespace korvane
