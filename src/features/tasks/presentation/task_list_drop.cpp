/*
 * Decides whether a dragged task may land on the day under the pointer, and reports the drop.
 * Entering, moving and dropping all ask acceptableDrop(), so the highlight and the drop follow the
 * same rule. The accepted day is kept as the hover day while the drag is over the list, and is
 * cleared on leaving or dropping. Until setDayDrops() supplies both functions, every drop is
 * refused.
 */
#include "features/tasks/presentation/task_list_drop.h"

#include "features/navigation/domain/task_drag_payload.h"
#include "features/tasks/domain/upcoming_feed_rules.h"
#include "features/tasks/presentation/task_drag.h"
#include "features/tasks/presentation/task_list_auto_scroll.h"
#include "features/tasks/presentation/task_list_leaving_rows.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QDropEvent>

namespace korvane {

TaskListDrop::TaskListDrop(TaskListView& view, const TaskListLeavingRows& leaving, TaskListAutoScroll& autoScroll)
    : m_view(view)
    , m_leaving(leaving)
    , m_autoScroll(autoScroll)
{
}

void TaskListDrop::setDayDrops(std::function<QDate(int)> dayOfRow, std::function<void(const DraggedTask&, const QDate&)> onDrop)
{
    m_dayOfRow = std::move(dayOfRow);
    m_onDayDrop = std::move(onDrop);
}

void TaskListDrop::enter(QDragEnterEvent* event)
{
    QDate day;
    if (acceptableDrop(event->mimeData(), event->position().toPoint(), &day)) {
        setHoverDay(day);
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

void TaskListDrop::move(QDragMoveEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Follows the pointer even over rows that refuse the task, so the drag can scroll past them to
    // another day.
    if (m_onDayDrop)
        m_autoScroll.follow(pos.y());
    else
        m_autoScroll.stop();
    QDate day;
    const bool accepted = acceptableDrop(event->mimeData(), pos, &day).has_value();
    // Staying within one accepted day skips the repaint. A refused position clears the highlight.
    if (day != m_hoverDay || !accepted)
        setHoverDay(accepted ? day : QDate());
    if (accepted) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TaskListDrop::leave()
{
    m_autoScroll.stop();
    setHoverDay({});
}

void TaskListDrop::drop(QDropEvent* event)
{
    m_autoScroll.stop();
    QDate day;
    // Worked out again from the drop position rather than taken from the hover day.
    const std::optional<DraggedTask> task = acceptableDrop(event->mimeData(), event->position().toPoint(), &day);
    setHoverDay({});
    if (!task) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Last, once the event is answered and the highlight cleared, because what the handler writes
    // may rebuild the screen that holds this list.
    m_onDayDrop(*task, day);
}

// Writes `day` only on success, so a caller's date stays invalid after a refusal.
std::optional<DraggedTask> TaskListDrop::acceptableDrop(const QMimeData* data, const QPoint& pos, QDate* day) const
{
    if (!m_onDayDrop || !m_dayOfRow)
        return std::nullopt;
    std::optional<DraggedTask> task = draggedTaskIn(data);
    const QModelIndex index = m_view.indexAt(pos);
    if (!task || !index.isValid())
        return std::nullopt;
    // The view's row number is translated to the numbering `m_dayOfRow` expects. A negative result
    // means the row has no counterpart there, so it can't be a target.
    const int row = m_leaving.rowInScreenRows(index.row());
    if (row < 0)
        return std::nullopt;
    const QDate target = m_dayOfRow(row);
    // A task already due that day is refused: no highlight, no write.
    if (!dayAcceptsTask(target, task->dueDate))
        return std::nullopt;
    *day = target;
    return task;
}

void TaskListDrop::setHoverDay(const QDate& day)
{
    m_hoverDay = day;
    // Repaints the whole viewport, since both the old and the new day may need redrawing.
    m_view.viewport()->update();
}

} // namespace korvane
