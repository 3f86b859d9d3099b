/*
 * Builds the editing column once in the constructor and then keeps it in step with a
 * TaskEditSession that it refers to but does not own. Typing in the title and note goes into the
 * session's working copy at each change, and showWorkingCopy() carries text the other way with the
 * fields' signals blocked. followStoredRow() refreshes what is drawn from session.task() and
 * leaves the typed text alone. Completion, Enter in the title and event editing are not handled
 * here but passed on as signals.
 */
#include "features/tasks/presentation/task_panel_content.h"

#include "features/attachments/presentation/task_attachments_section.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/task_check_list.h"
#include "features/tasks/presentation/task_comments.h"
#include "features/tasks/presentation/task_conflict_banner.h"
#include "features/tasks/presentation/task_event_card.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/app_icon_view.h"
#include "shared/widgets/app_label.h"
#include "shared/widgets/inline_error.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace korvane {

// The session is held by reference, so it has to outlive this widget. Sections are added from top
// to bottom, so the order of the calls is the order on screen.
TaskPanelContent::TaskPanelContent(ProviderScope& scope, TaskEditSession& session, bool isEvent, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    const TaskEntry& task = session.task();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(0);
    buildTitleAndNote(column);
    column->addSpacing(12);
    auto* conflict = new TaskConflictBanner(scope, task.id, this);
    column->addWidget(conflict);
    connect(conflict, &TaskConflictBanner::storedValuesKept, this,
            [this](const QStringList& columns) { m_session.keepStoredValues(columns); });
    column->addSpacing(conflict->isVisible() ? 12 : 0);
    m_eventCard = new TaskEventCard(this);
    m_eventCard->setObjectName(QStringLiteral("panelEventCard"));
    m_eventCard->setTask(task, isEvent);
    m_eventCard->setOnEdit([this] { Q_EMIT editEventRequested(); });
    column->addWidget(m_eventCard);
    // Stays hidden until showSaveError() finds an error in the session.
    m_saveError = new InlineError(QString(), this);
    m_saveError->setObjectName(QStringLiteral("panelSaveError"));
    m_saveError->hide();
    column->addWidget(m_saveError);
    column->addSpacing(12);
    m_checkList = new TaskCheckList(scope, task, this);
    column->addWidget(m_checkList);
    // Switched off, the section is an empty box of no size.
    auto* attachments = new TaskAttachmentsSection(scope, task.id, task.projectId, kAttachmentsEnabled, this);
    if (kAttachmentsEnabled) {
        column->addSpacing(16);
        column->addWidget(attachments);
    } else {
        // The section is in no layout but is still a child of this widget, so without an explicit
        // hide it would be shown together with its parent.
        attachments->hide();
    }
    column->addSpacing(24);
    column->addWidget(editorDivider(this));
    column->addSpacing(12);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new AppIconView(AppIcon::Chat, 18, AppColorToken::TextSecondary, this));
    head->addWidget(new AppLabel(QStringLiteral("Комментарии"), AppTextStyles::sectionTitle(), this));
    head->addStretch();
    column->addLayout(head);
    column->addSpacing(8);
    column->addWidget(new TaskCommentList(scope, task.id, task.projectId, this));
    column->addSpacing(8);
    m_composer = new TaskCommentComposer(scope, task.id, task.projectId, this);
    column->addWidget(m_composer);
    // Takes up spare height, so the sections stay together at the top when the panel is taller
    // than its content.
    column->addStretch();
}

void TaskPanelContent::buildTitleAndNote(QVBoxLayout* column)
{
    const TaskEntry& task = m_session.task();
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_check = new RoundCheckBox(20, this);
    m_check->setObjectName(QStringLiteral("panelCheck"));
    m_check->setChecked(task.isCompleted);
    m_check->setPriority(int(task.priority));
    // The click is not written to the session: completing a task is left to whoever listens to
    // completionToggled().
    connect(m_check, &RoundCheckBox::clicked, this, [this](bool checked) { Q_EMIT completionToggled(checked); });
    titleRow->addWidget(m_check, 0, Qt::AlignTop);
    m_title = new QuickAddTitleField(true, this);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    m_title->setPlaceholderText(QStringLiteral("Название задачи"));
    QFont titleFont = AppTextStyles::pageTitle().font;
    titleFont.setPixelSize(AppTextStyles::scaled(20));
    m_title->setFont(titleFont);
    makeBareField(m_title, AppColors::textPrimary());
    m_title->setText(m_session.title());
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("panelNote"));
    m_note->setPlaceholderText(QStringLiteral("Описание"));
    m_note->setFrameShape(QFrame::NoFrame);
    m_note->setFont(AppTextStyles::body().font);
    makeBareField(m_note, AppColors::textPrimary());
    m_note->setPlainText(m_session.note());
    // Tab moves on, as in the title: a typed tab would show text that is not the stored one.
    m_note->setTabChangesFocus(true);
    m_note->setContentsMargins(34, 0, 0, 0);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(34, 0, 0, 0);
    noteRow->addWidget(m_note);
    column->addLayout(noteRow);
    fitNote();
    connect(m_note, &QPlainTextEdit::textChanged, this, &TaskPanelContent::fitNote);
    // Line wrapping can change while the text stays the same, for example when the column gets
    // narrower, so the layout's size signal refits the note as well as textChanged.
    connect(m_note->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &TaskPanelContent::fitNote);
    // The session is connected only after both fields have been filled from it, so the first fill
    // is not written back as if the user had typed it.
    connect(m_title, &QuickAddTitleField::textChanged, this, [this] { m_session.setTitle(m_title->text()); });
    connect(m_title, &QuickAddTitleField::submitted, this, &TaskPanelContent::submitted);
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_session.setNote(m_note->toPlainText()); });
}

// Gives the note the height of its wrapped lines, from one to six; longer text scrolls inside the
// field. A block that is not laid out yet may report no lines and still counts as one. With a line
// spacing of 18 px, three lines give 18 * 3 + 14 = 68 px, and ten lines are held at 18 * 6 + 14 =
// 122 px.
void TaskPanelContent::fitNote()
{
    int wrapped = 0;
    for (QTextBlock block = m_note->document()->begin(); block.isValid(); block = block.next())
        wrapped += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    const int lines = std::clamp(wrapped, 1, 6);
    m_note->setFixedHeight(QFontMetrics(m_note->font()).lineSpacing() * lines + 14);
}

// Text is set only where it differs, because setting it again would throw away the note's cursor
// position and undo history while the user types. The blockers keep the new text from returning to
// the session through textChanged. They silence only the fields themselves, so the note layout's
// own signal to fitNote() stays connected.
void TaskPanelContent::showWorkingCopy()
{
    if (m_title->text() != m_session.title()) {
        const QSignalBlocker block(m_title);
        m_title->setText(m_session.title());
    }
    if (m_note->toPlainText() != m_session.note()) {
        const QSignalBlocker block(m_note);
        m_note->setPlainText(m_session.note());
    }
}

// Reads the stored row, not the working copy. The title and note are left out on purpose of this
// split: showWorkingCopy() is what sets them.
void TaskPanelContent::followStoredRow(bool isEvent)
{
    const TaskEntry& row = m_session.task();
    m_check->setChecked(row.isCompleted);
    m_check->setPriority(int(row.priority));
    m_checkList->setTask(row);
    m_eventCard->setTask(row, isEvent);
}

void TaskPanelContent::showEventCard(bool isEvent)
{
    m_eventCard->setTask(m_session.task(), isEvent);
}

void TaskPanelContent::setReadOnly(bool readOnly)
{
    m_title->setReadOnly(readOnly);
    m_note->setReadOnly(readOnly);
    m_check->setEnabled(!readOnly);
    m_checkList->setReadOnly(readOnly);
}

// Serves both to show and to clear: with no error in the session the message is emptied and the
// line hidden.
void TaskPanelContent::showSaveError()
{
    m_saveError->setMessage(m_session.saveError().value_or(QString()));
    m_saveError->setVisible(m_session.saveError().has_value());
}

QString TaskPanelContent::saveErrorText() const
{
    // isHidden() tells only whether the line itself was hidden. isVisible() would also be false
    // while the panel around it is not on screen, and an existing error would then read as empty.
    return m_saveError->isHidden() ? QString() : m_saveError->message();
}

} // namespace korvane
