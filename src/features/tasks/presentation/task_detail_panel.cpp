#include "features/tasks/presentation/task_detail_panel.h"

#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/tasks/application/task_edit_session.h"
#include "features/tasks/presentation/editor_look.h"
#include "features/tasks/presentation/editor_project.h"
#include "features/tasks/presentation/round_check_box.h"
#include "features/tasks/presentation/task_editor_actions.h"
#include "features/tasks/presentation/task_panel_content.h"
#include "features/tasks/presentation/task_editor_keys.h"
#include "features/tasks/presentation/task_panel_meta.h"
#include "features/tasks/presentation/task_panel_top_bar.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/popup_menu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace korvane {

namespace {

QScrollArea* panelScroller(QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// A scroll area fills the page it shows with the window colour; the panel's own fill
// (or its dialog's, with its rounded corners) shows through instead.
void showIn(QScrollArea* area, QWidget* page)
{
    // The area sizes its page to its own width; a page not yet sized would first be
    // measured whole for a size the area drops at once.
    if (!page->testAttribute(Qt::WA_Resized))
        page->resize(area->viewport()->size());
    area->setWidget(page);
    page->setAutoFillBackground(false);
}

// The meta column's strip: the surface colour at 55 % behind the rows. It ends in the
// panel's (or its dialog's) bottom right corner, so it takes that corner's rounding.
class MetaStrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        constexpr double kCornerRadius = 15.5;
        QColor fill = AppColors::surface();
        fill.setAlphaF(0.55);
        const QRectF box = QRectF(rect()).adjusted(0, 0, -0.5, -0.5);
        QPainterPath shape;
        shape.moveTo(box.topLeft());
        shape.lineTo(box.topRight());
        shape.lineTo(box.right(), box.bottom() - kCornerRadius);
        shape.arcTo(QRectF(box.right() - 2 * kCornerRadius, box.bottom() - 2 * kCornerRadius, 2 * kCornerRadius,
                           2 * kCornerRadius),
                    0, -90);
        shape.lineTo(box.bottomLeft());
        shape.closeSubpath();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, fill);
    }
};

} // namespace

TaskDetailPanel::TaskDetailPanel(ProviderScope& scope, std::shared_ptr<TaskEditSession> session, TaskEditorHooks hooks,
                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_scope(scope)
    , m_hooks(std::move(hooks))
    , m_onClose(std::move(onClose))
    , m_session(std::move(session))
    , m_project(new EditorProject(scope, this))
{
    setObjectName(QStringLiteral("taskDetailPanel"));
    setAttribute(Qt::WA_StyledBackground, false);
    m_project->follow(m_session->projectId());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new TaskPanelTopBar(this);
    column->addWidget(m_topBar);
    column->addWidget(editorDivider(this));
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    column->addWidget(m_body, 1);
    // The two-column form is built in place: its widgets are created where they stay,
    // since moving styled widgets to another parent restyles all of them.
    buildWideFrame();
    m_content = new TaskPanelContent(scope, *m_session, m_project->isEvent(), m_contentScroll->viewport());
    showIn(m_contentScroll, m_content);
    m_meta = new TaskPanelMeta(scope, *m_session, *m_project, this, m_metaScroll->viewport());
    showIn(m_metaScroll, m_meta);
    // The columns are placed once the panel's width is known (its first resize):
    // placing them twice costs a full layout of every comment.

    connect(m_topBar, &TaskPanelTopBar::moreRequested, this, &TaskDetailPanel::showMoreMenu);
    connect(m_topBar, &TaskPanelTopBar::closeRequested, this, &TaskDetailPanel::closeAndFlush);
    connect(m_content, &TaskPanelContent::completionToggled, this, &TaskDetailPanel::setCompleted);
    connect(m_content, &TaskPanelContent::submitted, this, &TaskDetailPanel::closeAndFlush);
    connect(m_content, &TaskPanelContent::editEventRequested, this, &TaskDetailPanel::editEvent);
    connect(m_meta, &TaskPanelMeta::edited, this, &TaskDetailPanel::refreshFromSession);
    m_keys = new TaskEditorKeys(this, m_content->titleField(), m_content->noteField(), TaskEditorKeys::NoteEnter::Closes,
                                [this] { closeAndFlush(); });

    TaskEditSession* core = m_session.get();
    connect(core, &TaskEditSession::workingCopyChanged, this, &TaskDetailPanel::refreshFromSession);
    connect(core, &TaskEditSession::storedRowChanged, this, &TaskDetailPanel::followStoredRow);
    connect(core, &TaskEditSession::readOnlyChanged, this, &TaskDetailPanel::refreshReadOnly);
    connect(core, &TaskEditSession::taskGone, this, [this] {
        // Deleted meanwhile: nothing typed goes away unsaid. With nothing typed the
        // editor just goes; else the text stays (read-only, to copy) with the message.
        refreshReadOnly();
        if (m_session->unsavedText().isEmpty())
            QTimer::singleShot(0, this, &TaskDetailPanel::close); // not inside the row's own signal
    });
    connect(core, &TaskEditSession::saveErrorChanged, m_content, &TaskPanelContent::showSaveError);
    connect(core, &TaskEditSession::quickEditApplied, this, [this](const QString& message) { AppSnack::show(this, message); });
    connect(m_project, &EditorProject::changed, this, [this] {
        refreshProjects();
        m_content->showEventCard(m_project->isEvent());
    });
    refreshFromSession();
    refreshReadOnly();
    // A session handed over from another view may hold a refusal already.
    m_content->showSaveError();
    QTimer::singleShot(0, this, [this] {
        // A field the person clicked before this turn keeps the focus and the keys.
        const QWidget* now = QApplication::focusWidget();
        const bool fieldChosen =
            now && now != titleField() && isAncestorOf(now) && now->testAttribute(Qt::WA_InputMethodEnabled);
        if (!m_readOnly && !fieldChosen)
            titleField()->setFocus(Qt::OtherFocusReason);
    });
}

const TaskEntry& TaskDetailPanel::task() const
{
    return m_session->task();
}

// The session's own end writes what is still pending.
TaskDetailPanel::~TaskDetailPanel() = default;

QuickAddTitleField* TaskDetailPanel::titleField() const
{
    return m_content->titleField();
}

QPlainTextEdit* TaskDetailPanel::noteField() const
{
    return m_content->noteField();
}

QComboBox* TaskDetailPanel::projectBox() const
{
    return m_meta->projectBox();
}

QComboBox* TaskDetailPanel::priorityBox() const
{
    return m_meta->priorityBox();
}

TaskEventCard* TaskDetailPanel::eventCard() const
{
    return m_content->eventCard();
}

SideActionRow* TaskDetailPanel::dueRow() const
{
    return m_meta->dueRow();
}

SideActionRow* TaskDetailPanel::recurrenceRow() const
{
    return m_meta->recurrenceRow();
}

void TaskDetailPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWidth();
}

void TaskDetailPanel::followWidth()
{
    if (width() >= kWideFrom) {
        arrange(true);
        return;
    }
    // A dialog passes through smaller widths while it sets itself up: switch to the
    // narrow form only if the width still asks for it once the loop is idle again.
    if (m_narrowCheckPending)
        return;
    m_narrowCheckPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_narrowCheckPending = false;
        if (isVisible())
            arrange(width() >= kWideFrom);
    }, Qt::QueuedConnection);
}

QSize TaskDetailPanel::sizeHint() const
{
    // Any dialog is shorter than this; the columns scroll inside what it gives.
    constexpr int kAllTheHeight = 100'000;
    return {kMaxWidth, m_fillsHeight ? kAllTheHeight : 720};
}

void TaskDetailPanel::followStoredRow()
{
    m_content->followStoredRow(m_project->isEvent());
    m_meta->followStoredRow();
}

void TaskDetailPanel::addLabel(const QString& name)
{
    m_meta->addLabel(name);
}

void TaskDetailPanel::buildWideFrame()
{
    m_wideRow = new QWidget(m_body);
    auto* layout = new QHBoxLayout(m_wideRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_contentScroll = panelScroller(m_wideRow);
    layout->addWidget(m_contentScroll, 1);
    layout->addWidget(editorDivider(m_wideRow, true));
    // Painted, not styled: a style sheet here would restyle every row below it.
    auto* strip = new MetaStrip(m_wideRow);
    strip->setObjectName(QStringLiteral("panelMetaStrip"));
    strip->setFixedWidth(kMetaWidth);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_metaScroll = panelScroller(strip);
    stripLayout->addWidget(m_metaScroll);
    layout->addWidget(strip);
    m_bodyLayout->addWidget(m_wideRow);
}

void TaskDetailPanel::arrange(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    if (!wide) {
        // The narrow form: one scrolling column. Moving the columns costs a restyle of
        // their widgets, so it is done only when a window is that narrow.
        m_contentScroll->takeWidget();
        m_metaScroll->takeWidget();
        if (!m_narrowScroll) {
            m_narrowStack = new QWidget;
            auto* layout = new QVBoxLayout(m_narrowStack);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            m_narrowScroll = panelScroller(m_body);
            showIn(m_narrowScroll, m_narrowStack);
            m_bodyLayout->addWidget(m_narrowScroll);
        }
        auto* layout = static_cast<QVBoxLayout*>(m_narrowStack->layout());
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (item->widget() && item->widget() != m_content && item->widget() != m_meta)
                delete item->widget();
            delete item;
        }
        layout->addWidget(m_content);
        layout->addSpacing(16);
        layout->addWidget(editorDivider(m_narrowStack));
        layout->addSpacing(16);
        layout->addWidget(m_meta);
        m_content->show();
        m_meta->show();
        m_wideRow->hide();
        m_narrowScroll->show();
        return;
    }
    showIn(m_contentScroll, m_content);
    showIn(m_metaScroll, m_meta);
    m_content->show();
    m_meta->show();
    if (m_narrowScroll)
        m_narrowScroll->hide();
    m_wideRow->show();
}

void TaskDetailPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        followWidth();
}

void TaskDetailPanel::paintEvent(QPaintEvent*)
{
    if (!m_framed)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::bgElevated());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

void TaskDetailPanel::refreshFromSession()
{
    m_content->showWorkingCopy();
    m_project->follow(m_session->projectId());
    m_meta->showWorkingCopy();
    refreshProjects();
}

QString TaskDetailPanel::shownProjectName() const
{
    return m_topBar->projectName();
}

QString TaskDetailPanel::saveErrorText() const
{
    return m_content->saveErrorText();
}

void TaskDetailPanel::refreshProjects()
{
    const std::optional<QString>& current = m_session->projectId();
    m_project->follow(current);
    m_topBar->setProject(m_project->name(), current.has_value());
    m_meta->refreshProjects();
}

void TaskDetailPanel::refreshReadOnly()
{
    m_readOnly = m_session->isReadOnly() || m_session->isTaskGone();
    m_content->setReadOnly(m_readOnly);
    m_meta->setReadOnly(m_readOnly);
    refreshFromSession();
}

void TaskDetailPanel::closeAndFlush()
{
    if (m_closing)
        return;
    if (!m_session->closeAndFlush())
        return;
    close();
}

bool TaskDetailPanel::allowDismissal()
{
    if (m_closing || m_session->leave())
        return true;
    // The message stands under the note; the snack says why the dialog stays.
    AppSnack::show(this, m_session->saveError().value_or(TaskEditSession::kGenericSaveError));
    return false;
}

void TaskDetailPanel::storeOnDismissal()
{
    m_session->finalSave();
}

void TaskDetailPanel::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_keys->stop();
    if (m_onClose)
        m_onClose();
}

void TaskDetailPanel::setCompleted(bool done)
{
    if (!done) {
        reopenFromEditor(this, m_scope, task().id);
        return;
    }
    // The edits go first; a refused save keeps the panel open with its message.
    if (!m_session->flushBeforeCompletion()) {
        m_content->check()->setChecked(false);
        return;
    }
    completeFromEditor(this, m_scope, task().id);
    close();
}

void TaskDetailPanel::showMoreMenu()
{
    QMenu menu;
    styleEditorMenu(menu);
    menu.setMinimumWidth(280);
    QAction* duplicate = menu.addAction(appQIcon(AppIcon::Copy, AppColors::textSecondary()), QStringLiteral("Дублировать"));
    QAction* copy = menu.addAction(appQIcon(AppIcon::Link, AppColors::textSecondary()), QStringLiteral("Скопировать ссылку на задачу"));
    QAction* archive = menu.addAction(appQIcon(AppIcon::Archive, AppColors::textSecondary()), QStringLiteral("Архивировать"));
    menu.addSeparator();
    QAction* remove = menu.addAction(appQIcon(AppIcon::Delete, AppColors::danger()), QStringLiteral("Удалить"));
    duplicate->setEnabled(!m_readOnly);
    archive->setEnabled(!m_readOnly);
    remove->setEnabled(!m_readOnly);
    QWidget* more = m_topBar->moreButton();
    const QPoint anchor = more->mapToGlobal(QPoint(more->width(), more->height()));
    QAction* chosen = execPopupMenu(menu, this, anchor - QPoint(280, 0));
    QPointer<TaskDetailPanel> self(this);
    if (!chosen || !self)
        return;
    const TaskEntry row = task();
    if (chosen == duplicate) {
        // A copy of what the user sees: a refused save keeps the panel with its message.
        if (!m_session->saveNow())
            return;
        const QString copyId = taskEditorActions(this, m_scope).duplicateWithToast(task());
        if (!self || copyId.isEmpty())
            return;
        auto navigate = m_hooks.navigate;
        close();
        if (navigate)
            navigate(QStringLiteral("/task/") + copyId);
    } else if (chosen == copy) {
        taskEditorActions(this, m_scope, m_hooks.webAppBaseUrl).copyTaskLink(row);
    } else if (chosen == archive) {
        taskEditorActions(this, m_scope).archiveWithUndo(row);
        close();
    } else if (chosen == remove) {
        taskEditorActions(this, m_scope).deleteWithToast(row);
        close();
    }
}

void TaskDetailPanel::editEvent()
{
    const auto environment = taskViewEnvironment(m_scope);
    const auto& project = m_project->project();
    if (!environment->editEvent || !project || m_readOnly)
        return;
    environment->editEvent(this, project->id, project->name, task());
}

} // namespace korvane
