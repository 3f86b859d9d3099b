/*
 * Shows a task's files as rows and lets the user add, retry, download and delete them. Two live
 * queries, the attachments and the upload queue, feed refresh(), which joins them by attachment id
 * and hands the rows to KeyedWidgets. Edits go the other way, as writes to the repository, and the
 * rows follow when the queries report a change. Adding a file leads from the picker through a size
 * check to enqueue(), a coroutine that can outlive the widget.
 */
#include "features/attachments/presentation/task_attachments_section.h"

#include "features/attachments/application/attachment_repository.h"
#include "features/attachments/application/file_fingerprint.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/user_write.h"
#include "shared/widgets/modal_route.h"
#include "shared/widgets/keyed_widgets.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace korvane {

namespace {

// A short badge naming the file's kind, where the kit has no icon for it.
QString badgeFor(const QString& kind)
{
    static const QHash<QString, QString> badges{
        {QStringLiteral("image"), QStringLiteral("IMG")}, {QStringLiteral("pdf"), QStringLiteral("PDF")},
        {QStringLiteral("doc"), QStringLiteral("DOC")},   {QStringLiteral("sheet"), QStringLiteral("XLS")},
        {QStringLiteral("archive"), QStringLiteral("ZIP")}, {QStringLiteral("audio"), QStringLiteral("♪")},
        {QStringLiteral("video"), QStringLiteral("VID")},
    };
    // The kind "file" has no entry in the table, so it gets the default, as would an unknown kind.
    return badges.value(kind, QStringLiteral("FILE"));
}

// Serves as m_pickFile until setFilePicker() replaces it. A cancelled dialog gives an empty path,
// which becomes none here.
std::optional<QString> pickWithDialog(QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Выберите файл"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

TaskAttachmentsSection::TaskAttachmentsSection(ProviderScope& scope, const QString& taskId,
                                               const std::optional<QString>& projectId, bool enabled, QWidget* parent)
    : QWidget(parent)
    , m_taskId(taskId)
    , m_projectId(projectId)
    , m_pickFile(&pickWithDialog)
{
    setObjectName(QStringLiteral("taskAttachmentsSection"));
    // Switched off, the repository and both queries stay null and nothing is connected, so
    // refresh() never runs.
    if (!enabled) {
        setFixedSize(0, 0);
        return;
    }
    m_repository = scope.read(attachmentRepositoryProvider);
    m_attachments = watchAttachmentsForTask(scope, taskId);
    m_queue = scope.read(attachmentQueueProvider);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(new AppLabel(QStringLiteral("Вложения"), AppTextStyles::sectionTitle(), this), 1);
    auto* add = new AppButton(QStringLiteral("Добавить"), AppButtonVariant::Ghost, this);
    connect(add, &QAbstractButton::clicked, this, &TaskAttachmentsSection::pickAndEnqueue);
    header->addWidget(add);
    column->addLayout(header);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(6);
    column->addLayout(m_rows);
    m_rowList = std::make_unique<KeyedWidgets>(m_rows);

    connect(m_attachments.get(), &LiveQueryBase::changed, this, &TaskAttachmentsSection::refresh);
    connect(m_queue.get(), &LiveQueryBase::changed, this, &TaskAttachmentsSection::refresh);
    // Colours are written into a row's style sheets when it is built, so a theme change has to go
    // through refresh() too.
    connect(AppThemeNotifier::instance(), &AppThemeNotifier::themeChanged, this, &TaskAttachmentsSection::refresh);
    refresh();
}

// Defined here, where KeyedWidgets is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
TaskAttachmentsSection::~TaskAttachmentsSection() = default;

// Describes the wanted rows from the last known data of both queries. Either may report first, so
// a file can be drawn before its queue entry is known and is described anew by the next call.
void TaskAttachmentsSection::refresh()
{
    // A list that is loading or failed keeps showing what it last had.
    if (m_attachments->value().hasData())
        m_lastAttachments = m_attachments->value().value();
    if (m_queue->value().hasData())
        m_lastQueue = m_queue->value().value();
    // Indexed by attachment id for the lookup below. insert() replaces, so of two entries for one
    // attachment the later in the list counts.
    QHash<QString, PendingAttachmentUploadEntry> uploads;
    for (const PendingAttachmentUploadEntry& upload : m_lastQueue)
        uploads.insert(upload.attachmentId, upload);

    // A row that shows the same stays as it is while other files upload: its buttons
    // may hold the focus or the pointer's press.
    QList<KeyedWidget> rows;
    if (m_lastAttachments.isEmpty()) {
        rows.append({QStringLiteral("hint"), AppColors::textMuted(), [this] {
                         auto* hint = new AppLabel(QStringLiteral("Файлов пока нет. Можно приложить смету, фото или "
                                                                  "документ - выбранное отправится даже без сети."),
                                                   AppTextStyles::bodySmall(), this);
                         hint->setTone(AppColorToken::TextMuted);
                         hint->setWordWrap(true);
                         return static_cast<QWidget*>(hint);
                     }});
    }
    for (const AttachmentEntry& attachment : m_lastAttachments) {
        const auto found = uploads.constFind(attachment.id);
        const std::optional<PendingAttachmentUploadEntry> upload =
            found == uploads.cend() ? std::nullopt : std::optional<PendingAttachmentUploadEntry>(*found);
        // Decides whether the row is kept or built again. It holds the upload's id besides the
        // visible values, since the retry and delete buttons capture that id when the row is
        // built. For example, a new queue status gives an unequal list and a fresh row, while
        // progress on another file leaves this list equal.
        const QVariant look = QVariantList{attachment.fileName, attachment.sizeBytes, attachment.status,
                                           upload ? upload->id : QString(), upload ? upload->status : QString(),
                                           upload ? upload->lastError.value_or(QString()) : QString(),
                                           AppColors::accent(), AppColors::borderMuted()};
        rows.append({QStringLiteral("attachment:") + attachment.id, look,
                     [this, attachment, upload] { return rowFor(attachment, upload); }});
    }
    m_rowList->show(rows);
}

// Builds a row as a snapshot: a later change of the data gives a new row through refresh(), not an
// update of this one. Without a queue entry the state is worked out from the attachment's own
// status.
QWidget* TaskAttachmentsSection::rowFor(const AttachmentEntry& attachment,
                                        const std::optional<PendingAttachmentUploadEntry>& upload)
{
    const AttachmentState state =
        attachmentStateFrom(upload ? std::optional<QString>(upload->status) : std::nullopt, attachment.status);
    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("attachmentRow"));
    // The id selector keeps the border on the frame alone; a QFrame selector would match the
    // labels inside too, as QLabel derives from QFrame.
    row->setStyleSheet(QStringLiteral("#attachmentRow { border: 1px solid %1; border-radius: 10px; }")
                           .arg(AppColors::borderMuted().name()));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 8, 6, 8);
    line->setSpacing(10);

    auto* badge = new QLabel(badgeFor(attachmentKindFromName(attachment.fileName)), row);
    badge->setFixedSize(36, 28);
    badge->setAlignment(Qt::AlignCenter);
    QFont badgeFont = AppTextStyles::micro().font;
    badgeFont.setBold(true);
    badge->setFont(badgeFont);
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 6px;")
                             .arg(AppColors::accent().name(), AppColors::surfaceHover().name()));
    line->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* name = new AppLabel(attachment.fileName, AppTextStyles::bodySmall(), row);
    // A file name holding angle brackets is shown as written instead of being read as rich text.
    name->setTextFormat(Qt::PlainText);
    // The width hint is ignored, so a long name takes the room the layout gives rather than
    // widening the row.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    QString status = formatFileSize(attachment.sizeBytes) + QStringLiteral(" · ") + attachmentStateLabel(state);
    if (upload && upload->lastError)
        status += QStringLiteral(" · ") + *upload->lastError;
    auto* statusLine = new AppLabel(status, AppTextStyles::caption(), row);
    statusLine->setObjectName(QStringLiteral("attachmentStatus"));
    statusLine->setTextFormat(Qt::PlainText);
    // A failed upload's reason can be long: it wraps rather than widen a phone's sheet.
    statusLine->setWordWrap(true);
    statusLine->setTone(state == AttachmentState::Failed ? AppColorToken::Danger : AppColorToken::TextMuted);
    texts->addWidget(statusLine);
    line->addLayout(texts, 1);

    if (state == AttachmentState::Ready) {
        auto* download = new AppIconButton(AppIcon::Download, QStringLiteral("Скачать"), row);
        const QString id = attachment.id;
        // The link is asked for on the click, not while the row is built.
        connect(download, &QAbstractButton::clicked, this, [this, id] {
            const auto url = m_repository->downloadUrl(id);
            if (!url)
                AppSnack::show(this, QStringLiteral("Не удалось получить ссылку"));
            else
                QDesktopServices::openUrl(QUrl(*url));
        });
        line->addWidget(download);
    }
    // Retrying works on the queue entry's id, so a Failed file without an entry gets no button.
    if (state == AttachmentState::Failed && upload) {
        auto* retry = new AppIconButton(AppIcon::Repeat, QStringLiteral("Повторить"), row);
        const QString uploadId = upload->id;
        connect(retry, &QAbstractButton::clicked, this,
                [this, uploadId] { runUserWrite(this, [this, &uploadId] { m_repository->retry(uploadId); }); });
        line->addWidget(retry);
    }
    auto* remove = new AppIconButton(AppIcon::Close, QStringLiteral("Удалить"), row);
    connect(remove, &QAbstractButton::clicked, this, [this, attachment, upload] { confirmDelete(attachment, upload); });
    line->addWidget(remove);
    return row;
}

// The deletion runs in the dialog's finished handler. That handler keeps its own copies of the id
// and the upload, since a refresh may replace the row while the dialog is open.
void TaskAttachmentsSection::confirmDelete(const AttachmentEntry& attachment,
                                           const std::optional<PendingAttachmentUploadEntry>& upload)
{
    // A file removed by a slip is gone from the other devices too: ask first.
    showConfirmDialog(this, QStringLiteral("Удалить файл?"),
                      QStringLiteral("Файл «") + attachment.fileName + QStringLiteral("» будет удалён из задачи."),
                      QStringLiteral("Удалить"), AppButtonVariant::Danger)
        ->onFinished(this, [this, id = attachment.id, upload](const QVariant& result) {
            if (!result.toBool())
                return;
            // The queue entry is cancelled while the attachment it refers to is still there. Both
            // calls share one write, and the message below appears only if that write reports
            // success.
            const bool removed = runUserWrite(this, [this, &id, &upload] {
                if (upload)
                    m_repository->cancel(upload->id);
                m_repository->remove(id);
            });
            if (removed)
                AppSnack::show(this, QStringLiteral("Файл удалён"));
        });
}

void TaskAttachmentsSection::pickAndEnqueue()
{
    // A file dialog runs its own event loop, so the section may be destroyed while it is open; the
    // guard is tested before a member is used again.
    QPointer<TaskAttachmentsSection> self(this);
    const std::optional<QString> path = m_pickFile(this);
    if (!self || !path)
        return;
    const QFileInfo info(*path);
    // Judged by size alone before any reading, so a refused file costs no hashing.
    if (const auto refusal = attachmentRejectionReason(info.size())) {
        AppSnack::show(this, *refusal);
        return;
    }
    // The task is not awaited: a QCoro task starts at the call and runs on after its handle is
    // dropped.
    enqueue(this, *path);
}

// Static, with both arguments by value: they live in the coroutine frame, so nothing here depends
// on `this` while the work is suspended.
QCoro::Task<> TaskAttachmentsSection::enqueue(QPointer<TaskAttachmentsSection> self, QString path)
{
    // Reading and hashing up to 25 MiB happens on a worker thread; the window stays live.
    const FileFingerprint fingerprint = co_await QtConcurrent::run(&FileFingerprint::of, path);
    if (!self)
        co_return;
    const QString fileName = QFileInfo(path).fileName();
    const QString failed = QStringLiteral("Не удалось приложить файл");
    std::optional<QString> id;
    const bool queued = runUserWrite(self, [&] {
        id = self->m_repository->enqueueFingerprinted(path, fingerprint, fileName, attachmentMimeFor(fileName),
                                                      self->m_projectId, self->m_taskId);
    }, failed);
    if (!self)
        co_return;
    if (queued) {
        // A write can go through and still give no id; the user then sees the same text as for a
        // failed write.
        AppSnack::show(self, id ? QStringLiteral("Файл добавлен в очередь") : failed);
        self->m_repository->drainQueue();
    }
    // Sent after a failed write as well, so a listener learns that the step has ended; a destroyed
    // section sends nothing.
    Q_EMIT self->fileHandled();
}

} // namespace korvane
