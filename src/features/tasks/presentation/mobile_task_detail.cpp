/*
 * Builds a task's detail as a scrolling column between a top bar and a comment composer, tied to
 * an edit session that holds the working copy. The session's signals lead to refresh(), which
 * writes the working copy into the widgets, or to followStoredRow(), which also passes on the
 * stored task. The title is the exception: while m_editingTitle is set, its text lives in the
 * field alone, until commitTitle() or handOverTypedTitle() gives it to the session. Closing and
 * completing therefore commit the title first, then flush, and stay open if either is refused.
 */
#include "features/tasks/presentation/mobile_task_detail.h"

#include "features/attachments/presentation/task_attachments_section.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/editor_project.h"
#include "features/tasks/presentation/mobile_task_pills.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/tap_label.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_conflict_banner.h"
#include "features/tasks/presentation/task_editor_actions.h"
#include "features/tasks/presentation/task_editor_keys.h"
#include "features/tasks/presentation/task_event_card.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_button.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/inline_error.h"
#include "shared/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace korvane {

MobileTaskDetail::MobileTaskDetail(ProviderScope& scope, std::shared_ptr<TaskEditSession> session, TaskEditorHooks hooks,
                                   std::function<void()> onClose, std::function<void(const QString&)> onOpenTask,
                                   bool inSheet, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_hooks(std::move(hooks))
    , m_onClose(std::move(onClose))
    , m_onOpenTask(std::move(onOpenTask))
    , m_session(std::move(session))
    , m_project(new EditorProject(scope, this))
    , m_projectName(new QLabel(this))
{
    setObjectName(QStringLiteral("mobileTaskDetail"));
    m_session->setSaveDelay(kNoteSaveDelayMs);
    // The project is followed before the event card below asks isEvent().
    m_project->follow(m_session->projectId());
    const TaskEntry& task = m_session->task();
    if (!inSheet) {
        // A palette fill: a style sheet on this frame would restyle everything in it.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, AppColors::bg());
        setPalette(palette);
        setAutoFillBackground(true);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 4, 4, 4);
    auto* close = new AppIconButton(AppIcon::Close, QStringLiteral("Закрыть"), bar);
    close->setObjectName(QStringLiteral("mobileClose"));
    barRow->addWidget(close);
    barRow->addStretch();
    m_projectIcon = new AppIconView(AppIcon::Inbox, 16, AppColorToken::TextSecondary, bar);
    m_projectIcon->setObjectName(QStringLiteral("mobileProjectIcon"));
    barRow->addWidget(m_projectIcon);
    m_projectName->setObjectName(QStringLiteral("mobileProjectName"));
    m_projectName->setFont(AppTextStyles::bodySmall().font);
    setLabelColour(m_projectName, AppColors::textSecondary());
    barRow->addWidget(m_projectName);
    auto* chevron = new QLabel(QStringLiteral("›"), bar);
    setLabelColour(chevron, AppColors::textMuted());
    barRow->addWidget(chevron);
    barRow->addStretch();
    auto* menu = new AppIconButton(AppIcon::None, QStringLiteral("Меню"), bar);
    menu->setObjectName(QStringLiteral("mobileMenu"));
    auto* dots = new AppIconView(AppIcon::MoreVertical, 20, AppColorToken::TextSecondary, menu);
    // The icon is a child placed by hand, outside any layout, so its offset has to change with the
    // button's size.
    dots->move(8, 8);
    barRow->addWidget(menu);
    column->addWidget(bar);
    connect(close, &AppIconButton::clicked, this, &MobileTaskDetail::closeWithSave);
    connect(menu, &AppIconButton::clicked, this, &MobileTaskDetail::showMoreMenu);

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(16, 8, 16, 16);
    list->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_check = new RoundCheckBox(22, content);
    m_check->setObjectName(QStringLiteral("mobileCheck"));
    m_check->setChecked(task.isCompleted);
    m_check->setPriority(int(task.priority));
    connect(m_check, &RoundCheckBox::clicked, this, [this](bool checked) { setCompleted(checked); });
    titleRow->addWidget(m_check, 0, Qt::AlignTop);
    auto* titleLabel = new TapLabel(content);
    m_titleLabel = titleLabel;
    m_titleLabel->setObjectName(QStringLiteral("mobileTitle"));
    m_titleLabel->setWordWrap(true);
    titleLabel->onTap = [this] { startTitleEdit(); };
    titleRow->addWidget(m_titleLabel, 1);
    // The label and this editor share one row with the same stretch; m_editingTitle says which
    // shows, so the flag and the two visibilities must change together.
    m_titleEditor = new QWidget(content);
    auto* editorRow = new QVBoxLayout(m_titleEditor);
    editorRow->setContentsMargins(0, 0, 0, 0);
    editorRow->setSpacing(8);
    m_titleField = new QuickAddTitleField(true, m_titleEditor);
    m_titleField->setObjectName(QStringLiteral("mobileTitleField"));
    m_titleField->setPlaceholderText(QStringLiteral("Название (p1, завтра, напомни…)"));
    QFont titleFont = AppTextStyles::pageTitle().font;
    titleFont.setPixelSize(AppTextStyles::scaled(24));
    m_titleField->setFont(titleFont);
    makeBareField(m_titleField, AppColors::textPrimary());
    editorRow->addWidget(m_titleField);
    auto* done = new QPushButton(appQIcon(AppIcon::Check, AppColors::bg(), 16), QStringLiteral("Готово"), m_titleEditor);
    done->setObjectName(QStringLiteral("mobileTitleDone"));
    done->setMinimumHeight(40);
    done->setCursor(Qt::PointingHandCursor);
    done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 20px; padding: 0 18px; font-weight: 700; }")
                            .arg(AppColors::accent().name(), AppColors::bg().name()));
    editorRow->addWidget(done, 0, Qt::AlignLeft);
    m_titleEditor->hide();
    titleRow->addWidget(m_titleEditor, 1);
    connect(done, &QPushButton::clicked, this, &MobileTaskDetail::commitTitle);
    connect(m_titleField, &QuickAddTitleField::submitted, this, &MobileTaskDetail::commitTitle);
    list->addLayout(titleRow);

    m_note = new QPlainTextEdit(content);
    m_note->setObjectName(QStringLiteral("mobileNote"));
    m_note->setPlaceholderText(QStringLiteral("Описание"));
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setFont(AppTextStyles::body().font);
    makeBareField(m_note, AppColors::textPrimary());
    // Filled before textChanged is connected, so loading the session's note is not reported back
    // to it as an edit.
    m_note->setPlainText(m_session->note());
    // Tab moves on: a typed tab would show text that is not the stored one.
    m_note->setTabChangesFocus(true);
    // Three lines plus 14 pixels: a line spacing of 20 gives a height of 74. Longer notes scroll
    // inside the field.
    m_note->setFixedHeight(QFontMetrics(m_note->font()).lineSpacing() * 3 + 14);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(34, 0, 0, 0);
    noteRow->addWidget(m_note);
    list->addLayout(noteRow);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_session->setNote(m_note->toPlainText()); });
    m_saveError = new InlineError(QString(), content);
    m_saveError->setObjectName(QStringLiteral("mobileSaveError"));
    m_saveError->hide();
    list->addWidget(m_saveError);
    auto* conflict = new TaskConflictBanner(scope, task.id, content);
    list->addWidget(conflict);
    connect(conflict, &TaskConflictBanner::storedValuesKept, this,
            [this](const QStringList& columns) {
                // A title being typed is given up with the rest: the stored one shows.
                if (columns.contains(QStringLiteral("title")) && m_editingTitle) {
                    // The typed text is dropped without commitTitle(), which would hand it to the
                    // session as an edit. With the flag cleared, the destructor has nothing left
                    // to hand over either.
                    m_editingTitle = false;
                    m_titleEditor->hide();
                    m_titleLabel->show();
                    m_session->revertTitle();
                }
                m_session->keepStoredValues(columns);
            });
    m_eventCard = new TaskEventCard(content);
    m_eventCard->setObjectName(QStringLiteral("mobileEventCard"));
    m_eventCard->setTask(task, m_project->isEvent());
    m_eventCard->setOnEdit([this] {
        // Project and read-only state are read at the click, not captured, as both can change
        // while the detail is open. Without a known project or an edit hook the click does
        // nothing.
        const auto environment = taskViewEnvironment(m_scope);
        const auto& project = m_project->project();
        if (environment->editEvent && project && !m_session->isReadOnly())
            environment->editEvent(this, project->id, project->name, m_session->task());
    });
    list->addWidget(m_eventCard);
    m_pills = new MobileTaskPills(scope, *m_session, this, content);
    list->addWidget(m_pills);
    connect(m_pills, &MobileTaskPills::saved, this, &MobileTaskDetail::refresh);
    m_checkList = new TaskCheckList(scope, task, content);
    list->addWidget(m_checkList);
    // Switched off, the section is an empty box of no size.
    auto* attachments = new TaskAttachmentsSection(scope, task.id, task.projectId, kAttachmentsEnabled, content);
    if (kAttachmentsEnabled)
        list->addWidget(attachments);
    else
        attachments->hide();
    m_assignee = new TaskAssigneeRow(scope, task, content);
    list->addWidget(m_assignee);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(AppIcon::Chat, 18, AppColorToken::TextSecondary, content));
    head->addWidget(new AppLabel(QStringLiteral("Комментарии"), AppTextStyles::sectionTitle(), content));
    head->addStretch();
    list->addLayout(head);
    list->addWidget(new TaskCommentList(scope, task.id, task.projectId, content));
    list->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both fills go off so that the background of the detail, or of the sheet around it, shows
    // through. This has to follow setWidget(), which switches the content's own fill on.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    column->addWidget(editorDivider(this));
    auto* composerHolder = new QWidget(this);
    auto* composerRow = new QVBoxLayout(composerHolder);
    composerRow->setContentsMargins(12, 8, 12, 8);
    composerRow->addWidget(new TaskCommentComposer(scope, task.id, task.projectId, composerHolder));
    column->addWidget(composerHolder);

    // Ctrl+Enter saves and closes as in the desktop panel; Enter in the note breaks the line.
    m_keys = new TaskEditorKeys(this, m_titleField, m_note, TaskEditorKeys::NoteEnter::BreaksLine,
                                [this] { closeWithSave(); });

    // The session is shared and can outlive this view; with this as the receiver, Qt drops the
    // connections when the view goes.
    TaskEditSession* core = m_session.get();
    connect(core, &TaskEditSession::quickEditApplied, this, [this](const QString& message) { AppSnack::show(this, message); });
    connect(core, &TaskEditSession::workingCopyChanged, this, &MobileTaskDetail::refresh);
    connect(core, &TaskEditSession::storedRowChanged, this, &MobileTaskDetail::followStoredRow);
    connect(core, &TaskEditSession::readOnlyChanged, this, &MobileTaskDetail::refresh);
    connect(core, &TaskEditSession::saveErrorChanged, this, &MobileTaskDetail::showSaveError);
    // Whether the task is an event depends on its project, so the card is told again here even
    // when the stored task itself stays the same.
    connect(m_project, &EditorProject::changed, this, [this] {
        m_eventCard->setTask(m_session->task(), m_project->isEvent());
        refresh();
    });
    // The session may arrive with an error or unsaved text from before, and no signal announces
    // what is already there, so both are shown once by hand.
    showSaveError();
    refresh();
}

MobileTaskDetail::~MobileTaskDetail()
{
    // Done in the destructor's body, while the session pointer is still held and the title field,
    // a child deleted later by the base class, still exists.
    handOverTypedTitle();
}

void MobileTaskDetail::handOverTypedTitle()
{
    // A title still being edited becomes the core's typed title: the view that takes
    // over shows it, and the final save runs it through the quick-add grammar.
    if (m_editingTitle && !m_titleField->text().trimmed().isEmpty())
        m_session->setTitle(m_titleField->text().trimmed());
}

void MobileTaskDetail::followStoredRow()
{
    // The check box, check list, assignee row and event card take their values from the stored
    // task and are set here; refresh() only switches whether the first three can be edited.
    const TaskEntry& task = m_session->task();
    m_check->setChecked(task.isCompleted);
    m_check->setPriority(int(task.priority));
    m_checkList->setTask(task);
    m_assignee->setTask(task);
    m_eventCard->setTask(task, m_project->isEvent());
    refresh();
}

void MobileTaskDetail::showSaveError()
{
    m_saveError->setMessage(m_session->saveError().value_or(QString()));
    m_saveError->setVisible(m_session->saveError().has_value());
}

QString MobileTaskDetail::saveErrorText() const
{
    // isHidden() asks about the label's own state, so an error counts even while the detail itself
    // is not on screen, where isVisible() would be false.
    return m_saveError->isHidden() ? QString() : m_saveError->message();
}

QStringList MobileTaskDetail::pillLabels() const
{
    return m_pills->labels();
}

QString MobileTaskDetail::shownProjectName() const
{
    return m_projectName->text();
}

void MobileTaskDetail::refresh()
{
    const TaskEntry& task = m_session->task();
    const bool readOnly = m_session->isReadOnly();
    QFont titleFont = AppTextStyles::pageTitle().font;
    titleFont.setPixelSize(AppTextStyles::scaled(24));
    titleFont.setStrikeOut(task.isCompleted);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setText(m_session->title());
    setLabelColour(m_titleLabel, (task.isCompleted ? AppColors::textMuted() : AppColors::textPrimary()));
    // Text is replaced only when it differs: typing can come back here through the session, and
    // setting the same text again would throw the cursor to the start and clear the undo history.
    // The blocker stops a replacement from going back to the session as if the user had typed it.
    if (m_note->toPlainText() != m_session->note()) {
        const QSignalBlocker block(m_note);
        m_note->setPlainText(m_session->note());
    }
    m_note->setReadOnly(readOnly);
    m_check->setEnabled(!readOnly);
    m_checkList->setReadOnly(readOnly);
    m_assignee->setReadOnly(readOnly);
    m_project->follow(m_session->projectId());
    m_projectName->setText(m_project->name());
    // A folder for a known project, as the project places show it; the inbox otherwise.
    m_projectIcon->setIcon(m_project->project() ? AppIcon::Folder : AppIcon::Inbox);
    m_pills->rebuild();
}

void MobileTaskDetail::startTitleEdit()
{
    // A second start while editing would overwrite the typed text with the session's title.
    if (m_session->isReadOnly() || m_editingTitle)
        return;
    m_editingTitle = true;
    m_titleField->setText(m_session->title());
    m_titleLabel->hide();
    m_titleEditor->show();
    m_titleField->setFocus();
}

// Ends title editing and leaves the outcome in m_editingTitle: still true afterwards means the
// session refused the text, which is how closeWithSave() and setCompleted() learn of it. An empty
// field is no refusal; it reverts the session's title and ends the edit.
void MobileTaskDetail::commitTitle()
{
    // m_committing stops a second entry while the session calls below are still running, so a
    // submit arriving from within them does nothing.
    if (!m_editingTitle || m_committing)
        return;
    m_committing = true;
    const QString text = m_titleField->text().trimmed();
    bool stored = true;
    if (text.isEmpty()) {
        m_session->revertTitle();
    } else {
        // The quick edit takes no text of its own, so the title has to be set on the session
        // first.
        m_session->setTitle(text);
        stored = m_session->commitTitleQuickEdit();
    }
    m_committing = false;
    // A refused title stays in its field with the message, for the user to mend.
    if (!stored)
        return;
    m_editingTitle = false;
    m_titleEditor->hide();
    m_titleLabel->show();
    refresh();
}

void MobileTaskDetail::closeWithSave()
{
    if (m_editingTitle)
        commitTitle();
    // The flag is read again because commitTitle() clears it on success. If it is still set,
    // closeAndFlush() is not even tried; a false from that keeps the detail open too.
    if (m_editingTitle || !m_session->closeAndFlush())
        return;
    // The keys stop only once closing is certain, so that they go on working after a refusal. The
    // callback comes last, and nothing here touches the view after it.
    m_keys->stop();
    if (m_onClose)
        m_onClose();
}

void MobileTaskDetail::setCompleted(bool done)
{
    // Reopening goes ahead without a flush and leaves the detail open, unlike completing, which
    // saves what was typed and then closes.
    if (!done) {
        reopenFromEditor(this, m_scope, m_session->taskId());
        return;
    }
    if (m_editingTitle)
        commitTitle();
    if (m_editingTitle || !m_session->flushBeforeCompletion()) {
        // The click has already ticked the box, so a refused save has to untick it to match the
        // task, which is still open.
        m_check->setChecked(false);
        return;
    }
    completeFromEditor(this, m_scope, m_session->taskId());
    if (m_onClose)
        m_onClose();
}

void MobileTaskDetail::showMoreMenu()
{
    QMenu menu;
    styleEditorMenu(menu);
    QAction* duplicate = menu.addAction(appQIcon(AppIcon::Copy, AppColors::textSecondary()), QStringLiteral("Дублировать"));
    QAction* copy = menu.addAction(appQIcon(AppIcon::Link, AppColors::textSecondary()), QStringLiteral("Скопировать ссылку"));
    QAction* archive = menu.addAction(appQIcon(AppIcon::Archive, AppColors::textSecondary()), QStringLiteral("Архивировать"));
    menu.addSeparator();
    QAction* remove = menu.addAction(appQIcon(AppIcon::Delete, AppColors::danger()), QStringLiteral("Удалить"));
    const bool readOnly = m_session->isReadOnly();
    duplicate->setEnabled(!readOnly);
    archive->setEnabled(!readOnly);
    remove->setEnabled(!readOnly);
    // Opens 80 pixels down, with its left edge 216 pixels in from the right: a width of 400 gives
    // x 184, and a width under 216 gives 0 instead of a negative offset.
    QAction* chosen = execPopupMenu(menu, this, mapToGlobal(QPoint(std::max(0, width() - 216), 80)));
    QPointer<MobileTaskDetail> self(this);
    if (!chosen || !self)
        return;
    // A copy taken before any save, used by the link, archive and delete branches; duplicating
    // reads the session's task again, since saveNow() may have changed it.
    const TaskEntry row = m_session->task();
    if (chosen == duplicate) {
        // A copy of what the user sees: a refused save keeps the detail with its message.
        if (!m_session->saveNow())
            return;
        const QString copyId = taskEditorActions(this, m_scope).duplicateWithToast(m_session->task());
        // The detail may be gone once the call returns, so self is tested before the callbacks,
        // which are members; an empty id means there is no copy to open.
        if (!self || copyId.isEmpty())
            return;
        // The caller's own way of opening a task wins over the route; with neither set, the copy
        // is made but not opened.
        if (m_onOpenTask)
            m_onOpenTask(copyId);
        else if (m_hooks.navigate)
            m_hooks.navigate(QStringLiteral("/task/") + copyId);
    } else if (chosen == copy) {
        taskEditorActions(this, m_scope, m_hooks.webAppBaseUrl).copyTaskLink(row);
    } else if (chosen == archive) {
        taskEditorActions(this, m_scope).archiveWithUndo(row);
        if (m_onClose)
            m_onClose();
    } else if (chosen == remove) {
        taskEditorActions(this, m_scope).deleteWithToast(row);
        if (m_onClose)
            m_onClose();
    }
}

} // namespace korvane
