/*
 * Routes a click to what lies under it, by the kind of row and then by the rectangles that the
 * painter and delegate classes give for its parts. Task rows go through clickTask(), which tries
 * the checkbox, then the delete button, and leaves the rest to tapTask(). Completing an open task
 * is handed to the leaving rows, while other task changes go to the environment's actions.
 * Subtasks are written here, with their own undo.
 */
#include "features/tasks/presentation/task_list_click.h"

#include "database/database_providers.h"
#include "features/tasks/application/check_item_controller.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_list_highlight.h"
#include "features/tasks/presentation/task_list_leaving_rows.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_sections.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_delegate.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/user_write.h"

#include <QPointer>

namespace korvane {

TaskListClick::TaskListClick(TaskListView& view, TaskListLeavingRows& leaving, const TaskListHighlight& highlight)
    : m_view(view)
    , m_leaving(leaving)
    , m_highlight(highlight)
{
}

void TaskListClick::click(int rowIndex, const QPoint& pos)
{
    // A copy: what the click does may change the rows.
    const TaskListRow row = m_view.listModel().rowAt(rowIndex);
    const QRect rect = m_view.rowRect(m_view.listModel().index(rowIndex));
    switch (row.kind) {
    case TaskListRow::Kind::Task:
        clickTask(row, rect, pos);
        break;
    case TaskListRow::Kind::Header: {
        if (row.section()) {
            m_view.sections().click(row, rect, pos);
            break;
        }
        // The position in this list is the action number the signal carries, so the order of the
        // rectangles matters to whoever handles it.
        const QList<QRect> actions = TaskRowDelegate::headerActionRects(rect, row);
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).contains(pos))
                Q_EMIT m_view.headerActionTriggered(row.headerKey(), i);
        }
        break;
    }
    case TaskListRow::Kind::DayHeader:
        Q_EMIT m_view.dayHeaderClicked(row.day);
        break;
    case TaskListRow::Kind::AddTask:
        if (TaskRowDelegate::addButtonRect(rect).contains(pos))
            m_view.openAddRow(rowIndex);
        break;
    case TaskListRow::Kind::Subtask:
        // The ring takes clicks 6 pixels beyond each edge: one 18 wide would react across 30.
        // Elsewhere the row opens the parent task.
        if (TaskRowDelegate::subtaskRingRect(rect).adjusted(-6, -6, 6, 6).contains(pos))
            completeSubtask(row.subtask());
        else if (m_view.environment().openTask)
            m_view.environment().openTask(row.subtask().task);
        break;
    case TaskListRow::Kind::Spacer:
        break;
    }
}

void TaskListClick::clickTask(const TaskListRow& row, const QRect& rect, const QPoint& pos)
{
    // A row on its way out ignores clicks, so a second one can't complete or open the task again.
    if (m_leaving.isLeaving(row.task.id))
        return;
    const bool compact = m_view.isCompact();
    TaskViewEnvironment& environment = m_view.environment();
    if (TaskCardPainter::checkboxRect(rect, row, compact).contains(pos)) {
        // A completed task is simply reopened. An open one goes through the leaving rows, which
        // then own its way out of the list.
        if (row.task.isCompleted())
            environment.actionsFor(&m_view).completeWithUndo(row.task.entry(), false);
        else
            m_leaving.completeFromRow(row.task.entry());
    } else if (!compact && TaskCardPainter::deleteRect(rect, row, compact).contains(pos)
               && (m_highlight.focusedId() == row.task.id || environment.selection().contains(row.task.id))) {
        // Reached only when the row is focused or selected and the view isn't compact. Otherwise a
        // click on the same spot counts as a tap on the card.
        environment.actionsFor(&m_view).deleteWithToast(row.task.entry());
    } else {
        tapTask(row.task.entry());
    }
}

void TaskListClick::tapTask(const TaskEntry& task)
{
    TaskViewEnvironment& environment = m_view.environment();
    // Set before the branch below, so the keyboard focus follows the tap whether it selects or
    // opens.
    environment.keyboardFocus().setActive(task.id);
    SelectedTaskIds& selection = environment.selection();
    if (!selection.ids().isEmpty()) {
        // While anything is selected, taps select and deselect.
        selection.toggle(task.id);
        return;
    }
    if (environment.openTask)
        environment.openTask(task);
}

void TaskListClick::completeSubtask(const CheckItemWithTask& subtask)
{
    ProviderScope& scope = *m_view.environment().scope;
    // A copy, since the undo callback outlives this call and the row it came from.
    const QString id = subtask.item.id;
    // No undo is offered when the write fails.
    if (!runUserWrite(&m_view, [&] { scope.read(checkItemControllerProvider)->toggle(id, true); }))
        return;
    // The undo may be pressed after the account closed: it then does nothing.
    QPointer<QWidget> window = m_view.window();
    AppSnack::undo(&m_view, QStringLiteral("Подзадача выполнена"),
                   [account = accountLifetime(scope), undoScope = &scope, window, id] {
                       // Tested before `undoScope` is used, as that is a bare pointer which
                       // doesn't keep the scope alive.
                       if (account)
                           runUserWrite(window, [&] { undoScope->read(checkItemControllerProvider)->toggle(id, false); });
                   });
}

} // namespace korvane
