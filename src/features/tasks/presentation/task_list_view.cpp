#include "features/tasks/presentation/task_list_view.h"

#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/task_context_menu.h"
#include "features/tasks/presentation/task_keyboard_scope.h"
#include "features/tasks/presentation/task_list_auto_scroll.h"
#include "features/tasks/presentation/task_list_click.h"
#include "features/tasks/presentation/task_list_drag_start.h"
#include "features/tasks/presentation/task_list_drop.h"
#include "features/tasks/presentation/task_list_highlight.h"
#include "features/tasks/presentation/task_list_inline_add.h"
#include "features/tasks/presentation/task_list_leaving_rows.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_press.h"
#include "features/tasks/presentation/task_list_scroller.h"
#include "features/tasks/presentation/task_list_sections.h"
#include "features/tasks/presentation/task_list_swipe.h"
#include "features/tasks/presentation/task_row_animations.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_row_delegate.h"
#include "features/tasks/presentation/task_row_details.h"
#include "shared/util/next_turn_call.h"
#include "shared/util/release_later.h"
#include "shared/util/turn_budget.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimerEvent>
#include <QAccessible>
#include <QToolTip>

#include <algorithm>
#include <limits>

namespace korvane {

namespace {

constexpr int kTouchWidth = 700;
constexpr int kCompactWidth = 900;

// Asks a RowStretch for every row of its list.
constexpr qsizetype kAllRows = std::numeric_limits<qsizetype>::max();

int windowWidth(const QWidget* widget)
{
    return widget->window() ? widget->window()->width() : widget->width();
}

} // namespace

TaskListView::TaskListView(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : QListView(parent)
    , m_environment(std::move(environment))
    , m_model(new TaskListModel(this))
    , m_delegate(new TaskRowDelegate(this))
    , m_scope(new TaskKeyboardScope(m_environment->keyboardFocus(), this))
    , m_animations(new TaskRowAnimations(this))
    , m_details(taskRowDetails(*m_environment->scope))
    , m_fillCall(new NextTurnCall([this] { fillRest(); }, this))
    , m_highlight(std::make_unique<TaskListHighlight>(*this))
    , m_leaving(std::make_unique<TaskListLeavingRows>(*this))
    , m_autoScroll(std::make_unique<TaskListAutoScroll>(*this))
    , m_swipe(std::make_unique<TaskListSwipe>(*this, *m_leaving))
    , m_dragStart(std::make_unique<TaskListDragStart>(*this, *m_autoScroll))
    , m_drop(std::make_unique<TaskListDrop>(*this, *m_leaving, *m_autoScroll))
    , m_click(std::make_unique<TaskListClick>(*this, *m_leaving, *m_highlight))
    , m_press(std::make_unique<TaskListPress>(*this, *m_swipe, *m_dragStart, *m_click, *m_leaving))
    , m_inlineAdd(std::make_unique<TaskListInlineAdd>(*this))
    , m_scroller(std::make_unique<TaskListScroller>(*this))
    , m_sections(std::make_unique<TaskListSections>(*this))
{
    connect(m_animations, &TaskRowAnimations::rowChanged, this, [this](const QString& taskId) {
        const int row = m_model->indexOfTask(taskId);
        if (row >= 0)
            update(m_model->index(row));
    });
    connect(m_animations, &TaskRowAnimations::finished, this, [this](TaskRowAnimations::Kind kind, const QString& taskId) {
        if (kind == TaskRowAnimations::Kind::FadeOut && m_leaving->finishFade(taskId))
            applyRows();
    });
    setObjectName(QStringLiteral("taskListView"));
    // The delegate drops a row's height before the view lays that row out again.
    m_delegate->watchModel(m_model);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    // Rows are measured a batch per event-loop turn: the first screenful paints at
    // once and a list of 10,000 never blocks a frame.
    setLayoutMode(QListView::Batched);
    setBatchSize(kRowsMeasuredPerTurn);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    verticalScrollBar()->setSingleStep(24);

    connect(&m_environment->selection(), &SelectedTaskIds::changed, viewport(), qOverload<>(&QWidget::update));
    connect(&m_environment->keyboardFocus(), &TaskKeyboardFocus::changed, this, [this] { m_highlight->onFocusChanged(); });
    connect(&m_environment->keyboardFocus(), &TaskKeyboardFocus::movedByKeys, this, [this] { m_highlight->onMovedByKeys(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TaskListView::onRowsChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TaskListView::onRowsChanged);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &TaskListView::onRowsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TaskListView::onRowsChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_scroller->isScrolling())
            Q_EMIT userScrolled();
    });
    // The bar reports an action only for the user's own moves, the wheel's included.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { Q_EMIT handScrolled(); });
    // Rows show labels, subtask counts and assignees their screen did not look up.
    connect(m_details.get(), &TaskRowDetails::changed, this, &TaskListView::applyRows);
    // A picture arriving repaints what is on screen; nothing waits for it.
    connect(&AvatarImageCache::shared(), &AvatarImageCache::imageReady, viewport(), qOverload<>(&QWidget::update));
}

TaskListView::~TaskListView() = default;

bool TaskListView::isCompact() const
{
    return windowWidth(this) < kCompactWidth;
}

int TaskListView::rowLayoutWidth() const
{
    const int bar = m_fitsContent ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return std::max(100, width() - 2 * frameWidth() - bar);
}

QRect TaskListView::rowRect(const QModelIndex& index) const
{
    QRect rect = visualRect(index);
    rect.setWidth(std::min(rect.width(), rowLayoutWidth()));
    return rect;
}

bool TaskListView::isTouch() const
{
    return windowWidth(this) < kTouchWidth;
}

void TaskListView::setRows(QList<TaskListRow> rows)
{
    m_fill = nullptr;
    m_latestRows = std::move(rows);
    m_latestInModel = false;
    applyRows();
}

void TaskListView::setRowsFromFirstScreenful(QList<TaskListRow> first, RowStretch rows)
{
    if (m_model->rowCount() > first.size()) {
        setRows(rows(0, kAllRows));
        return;
    }
    // Shown already as exactly these first rows (read ahead of the list, or the first
    // screenful of a fill still due): they stay, and the rest follows as it would.
    const bool firstShown = m_model->rowCount() == first.size() && latestRows() == withDetails(first);
    if (!firstShown)
        setRows(std::move(first));
    fillRestLater(std::move(rows));
}

void TaskListView::replaceRowsFromFirstScreenful(QList<TaskListRow> first, RowStretch rows)
{
    if (verticalScrollBar()->value() > 0) {
        setRows(rows(0, kAllRows));
        return;
    }
    // New rows throughout: emptied first, the model takes them without matching
    // each old row against them. The old rows are freed after the new ones are
    // painted: a long list's frees would hold the turn that paints them.
    releaseLater(this, std::pair{m_model->rows(), m_latestRows});
    if (m_leaving->isIdle())
        m_model->setRows({});
    setRows(std::move(first));
    fillRestLater(std::move(rows));
}

void TaskListView::fillRestLater(RowStretch rows)
{
    m_fill = std::move(rows);
    m_filledUpTo = m_model->rowCount();
    m_fillCall->request();
}

bool TaskListView::isFilling() const
{
    return bool(m_fill);
}

void TaskListView::fillRest()
{
    if (!m_fill)
        return;
    // The rows shown are the first ones and those added since (a list filling takes no
    // change in place), unless rows came or went meanwhile: then all are set at once.
    if (m_model->rowCount() != m_filledUpTo || !m_leaving->isIdle()) {
        setRows(m_fill(0, kAllRows));
        return;
    }
    // Each step's rows are made and added at once, so the rows shown never wait for
    // rows only made; the turn's budget decides how many steps it takes.
    qsizetype added = 0;
    bool done = false;
    do {
        QList<TaskListRow> more = m_fill(m_filledUpTo, kFillRowsPerStep);
        done = more.size() < kFillRowsPerStep;
        m_filledUpTo += more.size();
        added += more.size();
        if (done)
            m_fill = nullptr;
        appendRows(std::move(more), !done);
    } while (!done && added < kFillRowsPerTurn && TurnBudget::hasTimeLeft());
    if (!done)
        m_fillCall->request();
}

bool TaskListView::followTaskChange(const TaskListChange& change,
                                    const std::function<TaskListRow(const TaskEntry&)>& rowFor)
{
    // The model holds only the first rows: the change waits for all of them.
    if (m_fill)
        return false;
    if (change.everything || change.rows.empty() || !m_leaving->isIdle())
        return false;
    if (change.rows.size() > 1)
        return followRowEdits(change.rows, rowFor);
    const TaskListRowChange& step = change.rows.front();
    // A task in a tie of sort orders keeps its place only while its listed place stays.
    if (!step.from || (step.to && *step.to != *step.from))
        return false;
    const int at = m_model->indexOfTask(step.taskId);
    if (at < 0)
        return false;
    const TaskListRow& shown = m_model->rowAt(at);
    // The row below would become the group's last, or the row is placed by a sort order it left.
    if ((!step.to && shown.lastInGroup) || (step.to && step.row->sortOrder != shown.task.sortOrder()))
        return false;
    if (step.to) {
        TaskListRow next = rowFor(*step.row);
        next.lastInGroup = shown.lastInGroup;
        next.repeat = shown.repeat;
        replaceRowAt(at, next);
    } else {
        removeRowAt(at);
    }
    return true;
}

bool TaskListView::followRowEdits(const std::vector<TaskListRowChange>& steps,
                                  const std::function<TaskListRow(const TaskEntry&)>& rowFor)
{
    // All or nothing: every step must be a row given anew where it stands.
    std::vector<int> places;
    places.reserve(steps.size());
    for (const TaskListRowChange& step : steps) {
        if (!step.from || !step.to || *step.from != *step.to)
            return false;
        const int at = m_model->indexOfTask(step.taskId);
        if (at < 0 || step.row->sortOrder != m_model->rowAt(at).task.sortOrder())
            return false;
        places.push_back(at);
    }
    takeRowsAsLatest();
    for (size_t i = 0; i < steps.size(); ++i) {
        const TaskListRow& shown = m_model->rowAt(places[i]);
        TaskListRow next = rowFor(*steps[i].row);
        next.lastInGroup = shown.lastInGroup;
        next.repeat = shown.repeat;
        m_model->replaceRow(places[i], withDetails(next));
    }
    afterRowsEdited(false);
    return true;
}

bool TaskListView::canEditRows() const
{
    return m_leaving->isIdle();
}

void TaskListView::takeRowsAsLatest()
{
    // Released first, so the model's rows are not shared when they change.
    m_latestRows = {};
    m_latestInModel = true;
}

TaskListRow TaskListView::withDetails(const TaskListRow& row) const
{
    QList<TaskListRow> filled{row};
    m_details->fill(filled);
    return filled.front();
}

QList<TaskListRow> TaskListView::withDetails(QList<TaskListRow> rows) const
{
    m_details->fill(rows);
    return rows;
}

QList<TaskListRow>& TaskListView::latestRows()
{
    if (m_latestInModel) {
        m_latestRows = m_model->rows();
        m_latestInModel = false;
    }
    return m_latestRows;
}

void TaskListView::afterRowsEdited(bool structural)
{
    if (structural)
        m_scope->setTaskIds(m_keyboardOrder ? *m_keyboardOrder : m_model->taskIds());
    if (m_fitsContent)
        fitHeight();
}

void TaskListView::replaceRowAt(int row, const TaskListRow& next)
{
    takeRowsAsLatest();
    m_model->replaceRow(row, withDetails(next));
    afterRowsEdited(false);
}

void TaskListView::insertRowAt(int row, const TaskListRow& next)
{
    takeRowsAsLatest();
    m_model->insertRowAt(row, withDetails(next));
    afterRowsEdited(next.kind == TaskListRow::Kind::Task);
}

void TaskListView::removeRowAt(int row)
{
    takeRowsAsLatest();
    const TaskListRow& shown = m_model->rowAt(row);
    const bool task = shown.kind == TaskListRow::Kind::Task;
    if (task && m_keyboardOrder)
        m_keyboardOrder->removeOne(shown.task.id);
    m_model->removeRowAt(row);
    afterRowsEdited(task);
}

void TaskListView::appendRows(QList<TaskListRow> more, bool moreToCome)
{
    if (!m_leaving->isIdle()) {
        // Rows fading out stand among the model's: the rows are set again around them.
        latestRows().append(more);
        applyRows();
        return;
    }
    takeRowsAsLatest();
    m_details->fill(more);
    m_model->appendRows(std::move(more));
    afterRowsEdited(!moreToCome);
}

void TaskListView::reserveRows(qsizetype count)
{
    takeRowsAsLatest();
    m_model->reserveRows(count);
}

bool TaskListView::placeTaskRow(const QString& taskId, std::optional<int> from, std::optional<int> to,
                                const std::optional<TaskListRow>& row)
{
    if (m_fill || !m_leaving->isIdle() || (to && !row))
        return false;
    TaskListChange change{false, {{taskId, from, to, row ? std::optional<TaskEntry>(row->task.entry()) : std::nullopt}}};
    const TaskListRow shown = row ? withDetails(*row) : TaskListRow();
    takeRowsAsLatest();
    if (!m_model->applyTaskChange(change, 0, [&shown](const TaskEntry&) { return shown; }))
        return false;
    // A keyboard order set apart stays as it is.
    afterRowsEdited(from != to && !m_keyboardOrder);
    return true;
}

void TaskListView::setHeaderCount(int row, int count)
{
    TaskListRow header = m_model->rowAt(row);
    header.count = count;
    takeRowsAsLatest();
    m_model->replaceRow(row, header);
}

void TaskListView::applyRows()
{
    // Filled in place: rows the view holds alone (a screen's new rows) are not copied.
    m_details->fill(latestRows());
    QList<TaskListRow> rows = m_latestRows;
    if (m_leaving->isIdle()) {
        m_model->setRows(std::move(rows));
        // The model's rows are the latest from now on: rows filled once are filled
        // again (the details they were given marked), so no unfilled copy of the
        // list is kept beside them.
        takeRowsAsLatest();
        m_scope->setTaskIds(m_keyboardOrder ? *m_keyboardOrder : m_model->taskIds());
    } else {
        m_leaving->keepIn(rows);
        m_model->setRows(std::move(rows));
        // Rows on their way out are no longer keyboard targets.
        QStringList ids;
        for (const TaskListRow& row : m_latestRows) {
            if (row.kind == TaskListRow::Kind::Task)
                ids << row.task.id;
        }
        m_scope->setTaskIds(m_keyboardOrder ? *m_keyboardOrder : ids);
    }
    if (m_fitsContent)
        fitHeight();
}

bool TaskListView::isLeaving(const QString& taskId) const
{
    return m_leaving->isLeaving(taskId);
}

void TaskListView::setKeyboardOrder(std::optional<QStringList> ids)
{
    m_keyboardOrder = std::move(ids);
    m_scope->setTaskIds(m_keyboardOrder ? *m_keyboardOrder : m_model->taskIds());
}

void TaskListView::setDayDrops(std::function<QDate(int)> dayOfRow, std::function<void(const DraggedTask&, const QDate&)> onDrop)
{
    m_drop->setDayDrops(std::move(dayOfRow), std::move(onDrop));
}

QDate TaskListView::dropHoverDay() const
{
    return m_drop->hoverDay();
}

void TaskListView::setDragRunner(DragRunner runner)
{
    m_dragStart->setRunner(std::move(runner));
}

QString TaskListView::draggingTaskId() const
{
    return m_dragStart->draggingTaskId();
}

void TaskListView::setLongPressSelects(bool selects)
{
    m_press->setLongPressSelects(selects);
}

void TaskListView::setLongPressDrags(bool drags)
{
    m_press->setLongPressDrags(drags);
}

void TaskListView::setFitsContent(bool fits)
{
    m_fitsContent = fits;
    setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (fits) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        fitHeight();
    }
}

void TaskListView::fitHeight()
{
    int total = 0;
    const int width = rowLayoutWidth();
    for (const TaskListRow& row : m_model->rows())
        total += TaskRowDelegate::rowHeight(row, width, isCompact());
    setFixedHeight(total + 2);
}

QSize TaskListView::sizeHint() const
{
    if (m_fitsContent)
        return QSize(QListView::sizeHint().width(), height());
    return QListView::sizeHint();
}

void TaskListView::onRowsChanged()
{
    m_highlight->forgetRows();
    m_press->forgetRow();
    m_swipe->forgetRow();
}

void TaskListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    m_inlineAdd->closeUnlessAt(pos);
    if (m_press->press(pos, event->button()))
        event->accept();
    else
        QListView::mousePressEvent(event);
}

void TaskListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton)
        m_press->move(pos);
    else
        m_highlight->trackMouse(pos);
}

void TaskListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_press->release(event->position().toPoint(), event->button());
}

void TaskListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TaskListView::leaveEvent(QEvent* event)
{
    m_highlight->leave();
    QListView::leaveEvent(event);
}

void TaskListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (isCompact())
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || m_model->rowAt(index.row()).kind != TaskListRow::Kind::Task)
        return;
    showTaskContextMenu(this, event->globalPos(), m_environment, m_model->rowAt(index.row()).task.entry());
}

void TaskListView::openAdd(int row)
{
    QuickAddPreset preset = m_addPreset;
    const TaskListRow& addRow = m_model->rowAt(row);
    if (addRow.day.isValid())
        preset.dueDate = addRow.day;
    if (addRow.section())
        preset.sectionId = addRow.section()->sectionId;
    if (m_environment->openQuickAdd) {
        m_environment->openQuickAdd(this, preset);
        return;
    }
    m_inlineAdd->open(row, preset);
}

void TaskListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_sections->enter(event))
        m_drop->enter(event);
}

void TaskListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_sections->move(event))
        m_drop->move(event);
}

void TaskListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_sections->leave();
    m_drop->leave();
    QListView::dragLeaveEvent(event);
}

void TaskListView::dropEvent(QDropEvent* event)
{
    if (!m_sections->drop(event))
        m_drop->drop(event);
}

void TaskListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // QListView lays every row out again after any change, in case a height changed,
    // and repaints the whole viewport: a sync download touching rows far below the
    // view would repaint it, and one edited row would cost a layout of 10,000. When
    // the changed rows kept their heights no row moves: only those in view repaint.
    if (!m_delegate->changedRowsKeptHeights() || !topLeft.isValid() || !bottomRight.isValid()) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const QRect shown = viewport()->rect();
    const QModelIndex firstShown = indexAt(shown.topLeft());
    const QModelIndex lastShown = indexAt(QPoint(shown.left(), shown.bottom()));
    const int first = std::max(topLeft.row(), firstShown.isValid() ? firstShown.row() : 0);
    const int last = std::min(bottomRight.row(), lastShown.isValid() ? lastShown.row() : m_model->rowCount() - 1);
    for (int row = first; row <= last; ++row) {
        const QRect rect = visualRect(m_model->index(row));
        if (rect.intersects(shown))
            viewport()->update(rect);
    }
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setLastRow(bottomRight.row());
        event.setFirstColumn(0);
        event.setLastColumn(0);
        QAccessible::updateAccessibility(&event);
    }
}

void TaskListView::startDrag(Qt::DropActions)
{
    // Drags start from mouseMoveEvent with the task payload.
}

void TaskListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (m_fitsContent) {
        fitHeight();
        // A list flowing downward re-lays its rows only when its height changes, and
        // then after a delay; wrapped rows change height with the width, so a short
        // fitted list is laid out again at once rather than painting stale gaps.
        if (event->oldSize().width() != event->size().width())
            scheduleDelayedItemsLayout();
    }
}

void TaskListView::wheelEvent(QWheelEvent* event)
{
    if (m_fitsContent) {
        event->ignore();
        return;
    }
    QListView::wheelEvent(event);
}

void TaskListView::timerEvent(QTimerEvent* event)
{
    // A timer not served now fires again on the next turn: the view's timers repeat
    // until the view stops them.
    if (m_timersWithinTurnBudget && state() == NoState && !TurnBudget::hasTimeLeft())
        return;
    QListView::timerEvent(event);
}

bool TaskListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showRowToolTip(help->pos(), help->globalPos());
        return true;
    }
    return QListView::viewportEvent(event);
}

void TaskListView::showRowToolTip(const QPoint& pos, const QPoint& globalPos)
{
    const QModelIndex index = indexAt(pos);
    QString text;
    if (index.isValid() && m_model->rowAt(index.row()).kind == TaskListRow::Kind::Task) {
        const TaskListRow& row = m_model->rowAt(index.row());
        // The delete button shows (and so answers) only on the focused or a selected row.
        const bool deleteShown = m_highlight->focusedId() == row.task.id || m_environment->selection().contains(row.task.id);
        text = TaskCardPainter::toolTipAt(rowRect(index), row, isCompact(), deleteShown, pos);
    } else if (index.isValid() && m_model->rowAt(index.row()).section()) {
        text = TaskListSections::headerHint(rowRect(index), m_model->rowAt(index.row()), pos);
    } else if (index.isValid()) {
        text = TaskRowDelegate::headerActionHint(rowRect(index), m_model->rowAt(index.row()), pos);
    }
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, text, viewport());
}

void TaskListView::keyPressEvent(QKeyEvent* event)
{
    // The window's shortcuts move the keyboard focus; the list itself keeps none.
    event->ignore();
}

void TaskListView::scrollToRow(int row, int durationMs)
{
    m_scroller->scrollToRow(row, durationMs);
}

} // namespace korvane
