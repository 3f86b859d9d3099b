#pragma once

#include "database/live_query.h"
#include "database/tables/attachments_table.h"
#include "database/tables/pending_attachment_uploads_table.h"
#include "features/attachments/domain/attachment_policy.h"
#include "shared/providers/provider_scope.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace korvane {

class AttachmentRepository;
class KeyedWidgets;

// The "Вложения" block of a task: its files with their upload state, adding one from
// the disk, retrying, downloading and deleting. Switched off it is an empty box.
class TaskAttachmentsSection : public QWidget
{
    Q_OBJECT

public:
    // The picked file's path, or none when the user cancelled.
    using FilePicker = std::function<std::optional<QString>(QWidget* parent)>;

    TaskAttachmentsSection(ProviderScope& scope, const QString& taskId, const std::optional<QString>& projectId,
                           bool enabled = kAttachmentsEnabled, QWidget* parent = nullptr);
    ~TaskAttachmentsSection() override;

    void setFilePicker(FilePicker picker) { m_pickFile = std::move(picker); }
    // Asks for a file and queues it; the file is read and hashed off the UI thread,
    // and fileHandled() follows once it is queued or refused.
    void pickAndEnqueue();

Q_SIGNALS:
    void fileHandled();

private:
    static QCoro::Task<> enqueue(QPointer<TaskAttachmentsSection> self, QString path);
    void refresh();
    QWidget* rowFor(const AttachmentEntry& attachment, const std::optional<PendingAttachmentUploadEntry>& upload);
    void confirmDelete(const AttachmentEntry& attachment, const std::optional<PendingAttachmentUploadEntry>& upload);

    QString m_taskId;
    std::optional<QString> m_projectId;
    std::shared_ptr<AttachmentRepository> m_repository;
    std::shared_ptr<LiveQuery<QList<AttachmentEntry>>> m_attachments;
    std::shared_ptr<LiveQuery<QList<PendingAttachmentUploadEntry>>> m_queue;
    QList<AttachmentEntry> m_lastAttachments;
    QList<PendingAttachmentUploadEntry> m_lastQueue;
    FilePicker m_pickFile;
    QVBoxLayout* m_rows = nullptr;
    std::unique_ptr<KeyedWidgets> m_rowList;
};

} // namespace korvane
