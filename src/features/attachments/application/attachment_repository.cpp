#include "features/attachments/application/attachment_repository.h"

#include "database/daos/attachment_dao.h"
#include "database/korvane_database.h"
#include "features/attachments/domain/attachment_policy.h"
#include "database/database_providers.h"

#include <QCryptographicHash>
#include <QFile>

#include <stdexcept>

namespace korvane {

namespace {

struct FileFingerprint
{
    qint64 size = 0;
    QString sha256;
};

// One streamed read: the size and the digest describe the same bytes.
FileFingerprint fingerprintOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the attachment: " + file.errorString().toStdString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    FileFingerprint fingerprint;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(256 * 1024);
        if (chunk.isEmpty() && file.error() != QFile::NoError)
            throw std::runtime_error("cannot read the attachment: " + file.errorString().toStdString());
        fingerprint.size += chunk.size();
        if (fingerprint.size > kMaxAttachmentBytes)
            break; // refused anyway; no need to read the rest
        hash.addData(chunk);
    }
    fingerprint.sha256 = QString::fromLatin1(hash.result().toHex());
    return fingerprint;
}

} // namespace

std::optional<QString> AttachmentRepository::enqueueFile(const QString& path, const QString& fileName,
                                                         const QString& mimeType, const std::optional<QString>& projectId,
                                                         const QString& taskId)
{
    const FileFingerprint fingerprint = fingerprintOf(path);
    if (attachmentRejectionReason(fingerprint.size))
        return std::nullopt;
    AttachmentDao& dao = m_db.attachmentDao();
    // The duplicate check and the inserts in one transaction: two quick enqueues of
    // the same file cannot both insert.
    return m_db.transaction([&]() -> std::optional<QString> {
        if (const auto existing = dao.findByHash(fingerprint.sha256, taskId))
            return existing->id;
        NewAttachment attachment{taskId, projectId, fileName, mimeType, fingerprint.size, fingerprint.sha256};
        return dao.createPendingWithUpload(attachment, path).attachmentId;
    });
}

void AttachmentRepository::retry(const QString& uploadId)
{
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
