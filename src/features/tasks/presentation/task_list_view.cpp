#include "features/tasks/presentation/task_list_view.h"

#include "features/navigation/domain/task_drag_payload.h"
#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/domain/task_draft.h"
#include "features/tasks/domain/upcoming_feed_rules.h"
#include "features/tasks/presentation/avatar_image_cache.h"
#include "features/tasks/presentation/day_drag_feedback.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_context_menu.h"
#include "features/tasks/presentation/task_drag.h"
#include "features/tasks/presentation/task_keyboard_scope.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_quick_actions_sheet.h"
#include "features/tasks/presentation/task_row_animations.h"
#include "features/tasks/presentation/task_row_delegate.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"
#include "shared/util/local_date_time.h"
#include "shared/util/user_facing_error.h"
#include "shared/widgets/app_snack.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimer>

namespace korvane {

namespace {

constexpr int kTouchWidth = 700;
constexpr int kCompactWidth = 900;
constexpr int kLongPressMs = 500;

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
    , m_longPressTimer(new QTimer(this))
    , m_dragScrollTimer(new QTimer(this))
    , m_animations(new TaskRowAnimations(this))
{
    m_clock.start();
    connect(m_animations, &TaskRowAnimations::rowChanged, this, &TaskListView::updateRowOf);
    connect(m_animations, &TaskRowAnimations::finished, this, [this](TaskRowAnimations::Kind kind, const QString& taskId) {
        if (kind == TaskRowAnimations::Kind::FadeOut && m_leaving.remove(taskId) > 0)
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
    setBatchSize(100);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    verticalScrollBar()->setSingleStep(24);

    m_longPressTimer->setSingleShot(true);
    m_longPressTimer->setInterval(kLongPressMs);
    connect(m_longPressTimer, &QTimer::timeout, this, &TaskListView::onLongPress);
    m_dragScrollTimer->setInterval(16);
    connect(m_dragScrollTimer, &QTimer::timeout, this, [this] {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(std::clamp(bar->value() + int(std::lround(m_dragScrollStep)), bar->minimum(), bar->maximum()));
    });

    connect(&m_environment->selection(), &SelectedTaskIds::changed, viewport(), qOverload<>(&QWidget::update));
    connect(&m_environment->keyboardFocus(), &TaskKeyboardFocus::changed, this, &TaskListView::onFocusChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TaskListView::onRowsChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TaskListView::onRowsChanged);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, &TaskListView::onRowsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TaskListView::onRowsChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_programmaticScroll)
            Q_EMIT userScrolled();
    });
    m_focusedId = m_environment->keyboardFocus().state().activeTaskId;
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
    m_latestRows = std::move(rows);
    applyRows();
}

void TaskListView::applyRows()
{
    if (m_completedHere.isEmpty() && m_leaving.isEmpty()) {
        m_model->setRows(m_latestRows);
        m_scope->setTaskIds(m_keyboardOrder ? *m_keyboardOrder : m_model->taskIds());
    } else {
        QList<TaskListRow> rows = m_latestRows;
        keepLeavingRows(rows);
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

void TaskListView::keepLeavingRows(QList<TaskListRow>& rows)
{
    QSet<QString> present;
    for (const TaskListRow& row : rows) {
        if (row.kind == TaskListRow::Kind::Task)
            present.insert(row.task.id);
    }
    // Undo brought a leaving task back: its real row takes over.
    for (auto it = m_leaving.begin(); it != m_leaving.end();) {
        if (present.contains(it.key())) {
            m_animations->stop(TaskRowAnimations::Kind::FadeOut, it.key());
            it = m_leaving.erase(it);
        } else {
            ++it;
        }
    }
    const qint64 now = m_clock.elapsed();
    for (auto it = m_completedHere.begin(); it != m_completedHere.end();) {
        const QString id = it.key();
        const bool stale = now - it.value() > 2000;
        if (present.contains(id) && !stale) {
            ++it; // still listed (a list showing completed tasks, or not yet updated)
            continue;
        }
        it = m_completedHere.erase(it);
        const int index = m_model->indexOfTask(id);
        if (stale || present.contains(id) || index < 0)
            continue;
        LeavingRow leaving{m_model->rowAt(index), index};
        leaving.row.task.isCompleted = true;
        if (m_animations->start(TaskRowAnimations::Kind::FadeOut, id))
            m_leaving.insert(id, leaving);
    }
    QList<LeavingRow> ordered = m_leaving.values();
    std::sort(ordered.begin(), ordered.end(), [](const LeavingRow& a, const LeavingRow& b) { return a.index < b.index; });
    for (const LeavingRow& leaving : ordered)
        rows.insert(std::min<qsizetype>(leaving.index, rows.size()), leaving.row);
}

int TaskListView::rowInScreenRows(int modelRow) const
{
    // Rows fading out are the view's own: the screen's row numbers skip them.
    int before = 0;
    for (auto it = m_leaving.cbegin(); it != m_leaving.cend(); ++it) {
        const int leavingRow = m_model->indexOfTask(it.key());
        if (leavingRow == modelRow)
            return -1;
        if (leavingRow >= 0 && leavingRow < modelRow)
            ++before;
    }
    return modelRow - before;
}

void TaskListView::completeFromRow(const TaskEntry& task)
{
    // Marked before the write: the list may drop the row while the write reports.
    m_completedHere.insert(task.id, m_clock.elapsed());
    const bool animated = !task.isCompleted && m_animations->start(TaskRowAnimations::Kind::Check, task.id);
    if (!m_environment->actionsFor(this).completeWithUndo(task, true)) {
        m_completedHere.remove(task.id);
        if (animated)
            m_animations->stop(TaskRowAnimations::Kind::Check, task.id);
    }
}

void TaskListView::setKeyboardOrder(std::optional<QStringList> ids)
{
    m_keyboardOrder = std::move(ids);
    m_scope->setTaskIds(m_keyboardOrder ? *m_keyboardOrder : m_model->taskIds());
}

void TaskListView::setDayDrops(std::function<QDate(int)> dayOfRow, std::function<void(const DraggedTask&, const QDate&)> onDrop)
{
    m_dayOfRow = std::move(dayOfRow);
    m_onDayDrop = std::move(onDrop);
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
    m_hoverRow = -1;
    m_pressedRow = -1;
    m_checkboxHoverRow = -1;
    m_swipeRow = -1;
}

void TaskListView::onFocusChanged()
{
    const std::optional<QString> next = m_environment->keyboardFocus().state().activeTaskId;
    if (next == m_focusedId)
        return;
    const std::optional<QString> previous = m_focusedId;
    m_focusedId = next;
    // Only the two rows concerned repaint.
    if (previous)
        updateRowOf(*previous);
    if (next) {
        updateRowOf(*next);
        const int row = m_model->indexOfTask(*next);
        if (row >= 0 && m_hoverRow != row)
            scrollTo(m_model->index(row), QAbstractItemView::EnsureVisible);
    }
}

void TaskListView::updateRowOf(const QString& taskId)
{
    const int row = m_model->indexOfTask(taskId);
    if (row >= 0)
        update(m_model->index(row));
}

void TaskListView::setHoverRow(int row)
{
    if (row == m_hoverRow)
        return;
    const int old = m_hoverRow;
    m_hoverRow = row;
    if (old >= 0 && old < m_model->rowCount())
        update(m_model->index(old));
    if (row >= 0)
        update(m_model->index(row));
    const bool pointing = row >= 0 && (m_model->rowAt(row).kind == TaskListRow::Kind::AddTask
                                       || m_model->rowAt(row).kind == TaskListRow::Kind::Subtask);
    viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (isCompact())
        return;
    TaskKeyboardFocus& focus = m_environment->keyboardFocus();
    if (old >= 0 && old < m_model->rowCount() && m_model->rowAt(old).kind == TaskListRow::Kind::Task)
        focus.clearActive(m_model->rowAt(old).task.id);
    if (row >= 0 && m_model->rowAt(row).kind == TaskListRow::Kind::Task)
        focus.setActive(m_model->rowAt(row).task.id);
}

void TaskListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_pressedRow = index.isValid() ? index.row() : -1;
    m_pressOnCheckbox = false;
    m_longPressed = false;
    m_swiping = false;
    if (m_inlineAdd && !m_inlineAdd->geometry().contains(m_pressPos))
        m_inlineAdd->deleteLater();
    if (event->button() != Qt::LeftButton || m_pressedRow < 0) {
        QListView::mousePressEvent(event);
        return;
    }
    const TaskListRow& row = m_model->rowAt(m_pressedRow);
    if (row.kind == TaskListRow::Kind::Task) {
        const QRect rect = rowRect(index);
        m_pressOnCheckbox = TaskCardPainter::checkboxRect(rect, row, isCompact()).contains(m_pressPos);
        if (!m_pressOnCheckbox)
            m_longPressTimer->start();
        update(index);
    }
    event->accept();
}

void TaskListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        const QModelIndex index = indexAt(pos);
        const int row = index.isValid() && m_model->rowAt(index.row()).kind != TaskListRow::Kind::Spacer ? index.row() : -1;
        setHoverRow(row);
        int checkboxRow = -1;
        if (row >= 0 && m_model->rowAt(row).kind == TaskListRow::Kind::Task
            && TaskCardPainter::checkboxRect(rowRect(index), m_model->rowAt(row), isCompact()).contains(pos))
            checkboxRow = row;
        if (checkboxRow != m_checkboxHoverRow) {
            const int old = m_checkboxHoverRow;
            m_checkboxHoverRow = checkboxRow;
            if (old >= 0 && old < m_model->rowCount())
                update(m_model->index(old));
            if (checkboxRow >= 0)
                update(m_model->index(checkboxRow));
        }
        return;
    }
    if (m_pressedRow < 0 || m_pressOnCheckbox || m_model->rowAt(m_pressedRow).kind != TaskListRow::Kind::Task)
        return;
    const QPoint delta = pos - m_pressPos;
    if (delta.manhattanLength() < QApplication::startDragDistance())
        return;
    m_longPressTimer->stop();
    if (isTouch()) {
        // Narrow windows: a sideways drag is a swipe.
        if (!m_swiping && std::abs(delta.x()) > std::abs(delta.y()))
            m_swiping = true;
        if (m_swiping) {
            m_swipeRow = m_pressedRow;
            m_swipeDx = delta.x();
            update(m_model->index(m_swipeRow));
        }
        return;
    }
    dragRow(m_pressedRow);
}

void TaskListView::dragRow(int pressedRow)
{
    const TaskEntry task = m_model->rowAt(pressedRow).task;
    const QModelIndex pressed = m_model->index(pressedRow);
    m_pressedRow = -1;
    m_draggingTaskId = task.id;
    // The row left in place dims rather than blinking out.
    m_animations->start(TaskRowAnimations::Kind::Dim, task.id);
    update(pressed);
    // The drag turns its own event loop until the drop; what the drop writes may
    // rebuild the screen that holds this list, deleting it meanwhile.
    QPointer<TaskListView> self(this);
    if (m_dragRunner) {
        m_dragRunner(this, task);
    } else if (m_longPressed) {
        // Carried to a day: the row's own width, held where it was grabbed.
        const QRect rect = rowRect(pressed);
        const QPixmap card = dayDragFeedback(task, rect.width(), devicePixelRatioF());
        const int margin = dayDragFeedbackMargin();
        const int cardBottom = int(card.height() / card.devicePixelRatio()) - margin - 8;
        const QPoint grab(m_pressPos.x() - rect.left() + margin,
                          std::clamp(m_pressPos.y() - rect.top() + margin, margin, std::max(margin, cardBottom - 1)));
        runTaskDrag(this, task, card, grab);
    } else {
        runTaskDrag(this, task);
    }
    if (!self)
        return;
    stopDragAutoScroll();
    m_animations->stop(TaskRowAnimations::Kind::Dim, task.id);
    m_draggingTaskId.clear();
    const int row = m_model->indexOfTask(task.id);
    if (row >= 0)
        update(m_model->index(row));
}

void TaskListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPressTimer->stop();
    const int pressedRow = m_pressedRow;
    m_pressedRow = -1;
    if (pressedRow >= 0 && pressedRow < m_model->rowCount())
        update(m_model->index(pressedRow));
    if (m_swiping) {
        m_swiping = false;
        finishSwipe();
        return;
    }
    if (event->button() != Qt::LeftButton || m_longPressed || pressedRow < 0 || pressedRow >= m_model->rowCount())
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.row() != pressedRow)
        return;
    const TaskListRow row = m_model->rowAt(pressedRow);
    const QRect rect = rowRect(index);
    switch (row.kind) {
    case TaskListRow::Kind::Task:
        if (m_leaving.contains(row.task.id))
            break;
        if (TaskCardPainter::checkboxRect(rect, row, isCompact()).contains(pos)) {
            if (row.task.isCompleted)
                m_environment->actionsFor(this).completeWithUndo(row.task, false);
            else
                completeFromRow(row.task);
        } else if (!isCompact() && TaskCardPainter::deleteRect(rect, row, isCompact()).contains(pos)
                   && (m_focusedId == row.task.id || m_environment->selection().contains(row.task.id))) {
            m_environment->actionsFor(this).deleteWithToast(row.task);
        } else {
            tapTask(row.task);
        }
        break;
    case TaskListRow::Kind::Header: {
        const QRect line(rect.left(), rect.top() + 8, rect.width(), rect.height() - 16);
        const QList<QRect> actions = TaskRowDelegate::headerActionRects(line, row);
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).contains(pos))
                Q_EMIT headerActionTriggered(row.headerKey, i);
        }
        break;
    }
    case TaskListRow::Kind::DayHeader:
        Q_EMIT dayHeaderClicked(row.day);
        break;
    case TaskListRow::Kind::AddTask:
        if (TaskRowDelegate::addButtonRect(rect).contains(pos))
            openAdd(pressedRow);
        break;
    case TaskListRow::Kind::Subtask:
        if (TaskRowDelegate::subtaskRingRect(rect).adjusted(-6, -6, 6, 6).contains(pos))
            completeSubtask(row.subtask());
        else if (m_environment->openTask)
            m_environment->openTask(row.subtask().task);
        break;
    case TaskListRow::Kind::Spacer:
        break;
    }
}

void TaskListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void TaskListView::leaveEvent(QEvent* event)
{
    setHoverRow(-1);
    if (m_checkboxHoverRow >= 0 && m_checkboxHoverRow < m_model->rowCount()) {
        const int old = m_checkboxHoverRow;
        m_checkboxHoverRow = -1;
        update(m_model->index(old));
    }
    QListView::leaveEvent(event);
}

void TaskListView::tapTask(const TaskEntry& task)
{
    m_environment->keyboardFocus().setActive(task.id);
    SelectedTaskIds& selection = m_environment->selection();
    if (!selection.ids().isEmpty()) {
        // While anything is selected, taps select and deselect.
        selection.toggle(task.id);
        return;
    }
    if (m_environment->openTask)
        m_environment->openTask(task);
}

void TaskListView::onLongPress()
{
    if (m_pressedRow < 0 || m_pressedRow >= m_model->rowCount())
        return;
    const TaskListRow& row = m_model->rowAt(m_pressedRow);
    if (row.kind != TaskListRow::Kind::Task || m_leaving.contains(row.task.id))
        return;
    if (m_longPressDrags && isCompact()) {
        m_longPressed = true;
        dragRow(m_pressedRow);
        return;
    }
    if (!m_longPressSelects)
        return;
    m_longPressed = true;
    m_environment->selection().toggle(row.task.id);
}

void TaskListView::finishSwipe()
{
    const int row = m_swipeRow;
    const int dx = m_swipeDx;
    m_swipeRow = -1;
    m_swipeDx = 0;
    if (row < 0 || row >= m_model->rowCount())
        return;
    update(m_model->index(row));
    const TaskEntry task = m_model->rowAt(row).task;
    // Whatever follows, the row itself springs back into place.
    m_animations->start(TaskRowAnimations::Kind::SpringBack, task.id, dx);
    const int threshold = viewport()->width() * 2 / 5;
    if (dx >= threshold) {
        // The list's own update removes a completed task (fading it out).
        completeFromRow(task);
        return;
    }
    if (dx > -threshold)
        return;
    QPointer<TaskListView> self(this);
    showTaskQuickActions(this, task.title, [self, task](std::optional<TaskQuickAction> action) {
        if (!self || !action)
            return;
        switch (*action) {
        case TaskQuickAction::Delete:
            self->m_environment->actionsFor(self).deleteWithToast(task);
            break;
        case TaskQuickAction::Tomorrow:
            self->m_environment->actionsFor(self).rescheduleTomorrow(task);
            break;
        case TaskQuickAction::PickDate: {
            RescheduleSheetOptions options;
            options.initialDate = task.dueDate;
            showRescheduleSheet(self, *self->m_environment->scope, options, [self, task](std::optional<RescheduleResult> result) {
                if (self && result)
                    self->m_environment->actionsFor(self).setDueDateSilently(task, result->date);
            });
            break;
        }
        }
    });
}

void TaskListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (isCompact())
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || m_model->rowAt(index.row()).kind != TaskListRow::Kind::Task)
        return;
    showTaskContextMenu(this, event->globalPos(), m_environment, m_model->rowAt(index.row()).task);
}

void TaskListView::completeSubtask(const CheckItemWithTask& subtask)
{
    CheckItemController& items = *m_environment->scope->read(checkItemControllerProvider);
    try {
        items.toggle(subtask.item.id, true);
    } catch (const std::exception& error) {
        AppSnack::show(this, TaskActions::failureText(error));
        return;
    }
    CheckItemController* controller = &items;
    AppSnack::undo(this, QStringLiteral("Подзадача выполнена"), [controller, id = subtask.item.id] {
        try {
            controller->toggle(id, false);
        } catch (const std::exception& error) {
            qWarning() << "subtask undo failed:" << error.what();
        }
    });
}

void TaskListView::openAdd(int row)
{
    QuickAddPreset preset = m_addPreset;
    const QDate day = m_model->rowAt(row).day;
    if (day.isValid())
        preset.dueDate = day;
    if (m_environment->openQuickAdd) {
        m_environment->openQuickAdd(this, preset);
        return;
    }
    openInlineAdd(row, preset);
}

void TaskListView::openInlineAdd(int row, const QuickAddPreset& preset)
{
    if (m_inlineAdd)
        m_inlineAdd->deleteLater();
    auto* field = new QLineEdit(viewport());
    field->setObjectName(QStringLiteral("inlineAddField"));
    field->setPlaceholderText(QStringLiteral("Название задачи"));
    field->setFont(AppTextStyles::body().font);
    const QRect rect = visualRect(m_model->index(row));
    field->setGeometry(rect.left(), rect.top() + 4, std::min(rect.width(), 520), rect.height() - 8);
    m_inlineAdd = field;
    QPointer<TaskListView> self(this);
    connect(field, &QLineEdit::returnPressed, this, [self, field, preset] {
        if (!self)
            return;
        TaskDraft draft;
        draft.title = field->text();
        if (preset.dueDate)
            draft.dueDate = localDateTime(*preset.dueDate, QTime(0, 0));
        draft.projectId = preset.projectId;
        draft.projectName = preset.projectName;
        draft.sectionId = preset.sectionId;
        try {
            self->m_environment->controller().addTask(draft);
        } catch (const std::exception& error) {
            AppSnack::show(self, TaskActions::failureText(error));
            return;
        }
        field->clear();
    });
    field->show();
    field->setFocus();
}

void TaskListView::dragEnterEvent(QDragEnterEvent* event)
{
    QDate day;
    if (acceptableDrop(event->mimeData(), event->position().toPoint(), &day)) {
        m_dropDay = day;
        viewport()->update();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    // Moving over rows still needs the events when days are targets.
    if (m_onDayDrop && draggedTaskIn(event->mimeData())) {
        event->accept();
        return;
    }
    event->ignore();
}

void TaskListView::updateDragAutoScroll(const QPoint& pos)
{
    m_dragScrollStep = m_onDayDrop ? dragAutoScrollStep(pos.y(), 0, viewport()->height()) : 0;
    if (m_dragScrollStep == 0)
        stopDragAutoScroll();
    else if (!m_dragScrollTimer->isActive())
        m_dragScrollTimer->start();
}

void TaskListView::stopDragAutoScroll()
{
    m_dragScrollTimer->stop();
    m_dragScrollStep = 0;
}

void TaskListView::dragMoveEvent(QDragMoveEvent* event)
{
    updateDragAutoScroll(event->position().toPoint());
    QDate day;
    const bool accepted = acceptableDrop(event->mimeData(), event->position().toPoint(), &day).has_value();
    if (day != m_dropDay || !accepted) {
        m_dropDay = accepted ? day : QDate();
        viewport()->update();
    }
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TaskListView::dragLeaveEvent(QDragLeaveEvent* event)
{
    stopDragAutoScroll();
    m_dropDay = {};
    viewport()->update();
    QListView::dragLeaveEvent(event);
}

void TaskListView::dropEvent(QDropEvent* event)
{
    stopDragAutoScroll();
    QDate day;
    const std::optional<DraggedTask> task = acceptableDrop(event->mimeData(), event->position().toPoint(), &day);
    m_dropDay = {};
    viewport()->update();
    if (!task) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_onDayDrop(*task, day);
}

std::optional<DraggedTask> TaskListView::acceptableDrop(const QMimeData* data, const QPoint& pos, QDate* day) const
{
    if (!m_onDayDrop || !m_dayOfRow)
        return std::nullopt;
    std::optional<DraggedTask> task = draggedTaskIn(data);
    const QModelIndex index = indexAt(pos);
    if (!task || !index.isValid())
        return std::nullopt;
    const int row = rowInScreenRows(index.row());
    if (row < 0)
        return std::nullopt;
    const QDate target = m_dayOfRow(row);
    // A task already due that day is refused: no highlight, no write.
    if (!dayAcceptsTask(target, task->dueDate))
        return std::nullopt;
    *day = target;
    return task;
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

void TaskListView::keyPressEvent(QKeyEvent* event)
{
    // The window's shortcuts move the keyboard focus; the list itself keeps none.
    event->ignore();
}

void TaskListView::scrollToRow(int row, int durationMs)
{
    scrollToRowWhenLaidOut(row, durationMs, 0);
}

void TaskListView::scrollToRowWhenLaidOut(int row, int durationMs, int attempt)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row);
    if (!visualRect(index).isValid()) {
        // Rows far down are measured a batch at a time; try again once they are.
        if (attempt < 200)
            QTimer::singleShot(8, this, [this, row, attempt] { scrollToRowWhenLaidOut(row, 0, attempt + 1); });
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const int target = std::clamp(bar->value() + visualRect(index).top(), bar->minimum(), bar->maximum());
    m_programmaticScroll = true;
    if (durationMs <= 0) {
        bar->setValue(target);
        m_programmaticScroll = false;
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    connect(animation, &QPropertyAnimation::finished, this, [this] { m_programmaticScroll = false; });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace korvane
