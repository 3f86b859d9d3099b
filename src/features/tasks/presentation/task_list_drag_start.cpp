#include "features/tasks/presentation/task_list_drag_start.h"

#include "features/tasks/presentation/day_drag_feedback.h"
#include "features/tasks/presentation/task_drag.h"
#include "features/tasks/presentation/task_list_auto_scroll.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_animations.h"

#include <QPointer>

#include <algorithm>

namespace korvane {

TaskListDragStart::TaskListDragStart(TaskListView& view, TaskListAutoScroll& autoScroll)
    : m_view(view)
    , m_autoScroll(autoScroll)
{
}

void TaskListDragStart::drag(int row, bool toDay)
{
    const TaskListModel& model = m_view.listModel();
    const TaskEntry task = model.rowAt(row).task.entry();
    const QModelIndex pressed = model.index(row);
    m_draggingTaskId = task.id;
    // The row left in place dims rather than blinking out.
    m_view.rowAnimations().start(TaskRowAnimations::Kind::Dim, task.id);
    m_view.update(pressed);
    // The drag turns its own event loop until the drop; what the drop writes may
    // rebuild the screen that holds this list, deleting it (and this) meanwhile.
    QPointer<TaskListView> self(&m_view);
    runDrag(task, pressed, toDay);
    if (!self)
        return;
    m_autoScroll.stop();
    m_view.rowAnimations().stop(TaskRowAnimations::Kind::Dim, task.id);
    m_draggingTaskId.clear();
    const int rowNow = model.indexOfTask(task.id);
    if (rowNow >= 0)
        m_view.update(model.index(rowNow));
}

void TaskListDragStart::runDrag(const TaskEntry& task, const QModelIndex& pressed, bool toDay)
{
    if (m_runner) {
        m_runner(&m_view, task);
        return;
    }
    if (!toDay) {
        runTaskDrag(&m_view, task);
        return;
    }
    // Carried to a day: the card trails the pointer, so the day it points at shows.
    const QPixmap card = dayDragFeedback(task, m_view.rowRect(pressed).width(), m_view.devicePixelRatioF());
    runTaskDrag(&m_view, task, card, dayDragHotSpot());
}

} // namespace korvane
