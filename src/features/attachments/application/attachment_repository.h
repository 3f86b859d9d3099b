#pragma once

#include "database/live_query.h"
#include "database/tables/attachments_table.h"
#include "database/tables/pending_attachment_uploads_table.h"
#include "shared/providers/provider_scope.h"

#include <QString>

#include <memory>
#include <optional>

namespace korvane {

class KorvaneDatabase;
struct FileFingerprint;

// A task's files: their rows and this device's upload queue. The bytes themselves
// are not sent yet: drainQueue is the hand-off to a transfer that does not exist,
// and no download address can be given.
class AttachmentRepository
{
public:
    explicit AttachmentRepository(KorvaneDatabase& database)
        : m_db(database)
    {
    }

    // Queues the file at `path`; the id of the task's attachment with the same content
    // when it already has one; none when the file's size is refused. The fingerprint
    // and the recorded size come from one read of the same bytes.
    std::optional<QString> enqueueFile(const QString& path, const QString& fileName, const QString& mimeType,
                                       const std::optional<QString>& projectId, const QString& taskId);
    // The same with the file already read (FileFingerprint::of, off the UI thread);
    // throws when it could not be read.
    std::optional<QString> enqueueFingerprinted(const QString& path, const FileFingerprint& fingerprint,
                                                const QString& fileName, const QString& mimeType,
                                                const std::optional<QString>& projectId, const QString& taskId);
    void retry(const QString& uploadId);
    void cancel(const QString& uploadId);
    // The attachment leaves every list, and its upload (if still queued) is dropped.
    void remove(const QString& attachmentId);
    std::optional<QString> downloadUrl(const QString& attachmentId) const;
    void drainQueue();

private:
    KorvaneDatabase& m_db;
};

extern const Provider<std::shared_ptr<AttachmentRepository>> attachmentRepositoryProvider;
extern const Provider<std::shared_ptr<LiveQuery<QList<PendingAttachmentUploadEntry>>>> attachmentQueueProvider;
std::shared_ptr<LiveQuery<QList<AttachmentEntry>>> watchAttachmentsForTask(ProviderScope& scope, const QString& taskId);

} // namespace korvane
