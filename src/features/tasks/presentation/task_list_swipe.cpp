/*
 * Turns the moves of one press into a sideways offset for a row and, on release, into an action on
 * that row's task. follow() decides whether the press is a swipe and records row and offset;
 * release() passes them to finish(), which completes the task, asks what to do or does neither.
 * The sheets' callbacks hold a guarded view pointer and a copy of the task, not this object.
 */
#include "features/tasks/presentation/task_list_swipe.h"

#include "features/tasks/application/task_actions.h"
#include "features/tasks/presentation/reschedule_sheet.h"
#include "features/tasks/presentation/task_list_leaving_rows.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_quick_actions_sheet.h"
#include "features/tasks/presentation/task_row_animations.h"

#include <QPointer>

#include <cstdlib>

namespace korvane {

TaskListSwipe::TaskListSwipe(TaskListView& view, TaskListLeavingRows& leaving)
    : m_view(view)
    , m_leaving(leaving)
{
}

void TaskListSwipe::follow(int row, const QPoint& delta)
{
    // Once set, this holds until release() or reset(), so later vertical moves still update the
    // offset. A tie such as (5, 5) starts no swipe.
    if (!m_swiping && std::abs(delta.x()) > std::abs(delta.y()))
        m_swiping = true;
    if (m_swiping) {
        m_row = row;
        m_dx = delta.x();
        m_view.update(m_view.listModel().index(m_row));
    }
}

bool TaskListSwipe::release()
{
    if (!m_swiping)
        return false;
    m_swiping = false;
    finish();
    return true;
}

void TaskListSwipe::finish()
{
    // Cleared before anything else runs, so the repaint below already sees no swiped row.
    const int row = m_row;
    const int dx = m_dx;
    m_row = -1;
    m_dx = 0;
    const TaskListModel& model = m_view.listModel();
    if (row < 0 || row >= model.rowCount())
        return;
    m_view.update(model.index(row));
    const TaskEntry task = model.rowAt(row).task.entry();
    // Whatever follows, the row itself springs back into place.
    m_view.rowAnimations().start(TaskRowAnimations::Kind::SpringBack, task.id, dx);
    // A viewport 400 wide gives 160: 160 completes, -160 asks, and -159 to 159 only springs back.
    const int threshold = m_view.viewport()->width() * 2 / 5;
    if (dx >= threshold) {
        // The list's own update removes a completed task (fading it out).
        m_leaving.completeFromRow(task);
        return;
    }
    if (dx > -threshold)
        return;
    askWhatToDo(task);
}

void TaskListSwipe::askWhatToDo(const TaskEntry& task)
{
    QPointer<TaskListView> self(&m_view);
    showTaskQuickActions(&m_view, task.title, [self, task](std::optional<TaskQuickAction> action) {
        if (!self || !action)
            return;
        switch (*action) {
        case TaskQuickAction::Delete:
            self->environment().actionsFor(self).deleteWithToast(task);
            break;
        case TaskQuickAction::Tomorrow:
            self->environment().actionsFor(self).rescheduleTomorrow(task);
            break;
        case TaskQuickAction::PickDate: {
            RescheduleSheetOptions options;
            options.initialDate = task.dueDate;
            // Checked again, as the view may go while this sheet is open; without a result the due
            // date stays.
            showRescheduleSheet(self, *self->environment().scope, options, [self, task](std::optional<RescheduleResult> result) {
                if (self && result)
                    self->environment().actionsFor(self).setDueDateSilently(task, result->date);
            });
            break;
        }
        }
    });
}

} // namespace korvane
