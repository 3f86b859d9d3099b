/*
 * Keeps a row on screen for a moment after its task was completed there. A completion is first
 * noted with its time; when new rows arrive without that task, keepIn() copies its old row and
 * place into m_leaving and starts the fade. Such rows are put back into each new set until the
 * fade ends or the task returns. keepIn() has to run while the model still holds the old rows, as
 * it copies from them.
 */
#include "features/tasks/presentation/task_list_leaving_rows.h"

#include "features/tasks/application/task_actions.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_row_animations.h"

#include <QSet>

#include <algorithm>

namespace korvane {

TaskListLeavingRows::TaskListLeavingRows(TaskListView& view)
    : m_view(view)
{
    m_clock.start();
}

void TaskListLeavingRows::completeFromRow(const TaskEntry& task)
{
    TaskRowAnimations& animations = m_view.rowAnimations();
    // Marked before the write: the list may drop the row while the write reports.
    m_completedHere.insert(task.id, m_clock.elapsed());
    const bool animated = !task.isCompleted && animations.start(TaskRowAnimations::Kind::Check, task.id);
    if (!m_view.environment().actionsFor(&m_view).completeWithUndo(task, true)) {
        // Without this, a refused write would leave a mark that could fade out a row dropped for
        // another reason.
        m_completedHere.remove(task.id);
        if (animated)
            animations.stop(TaskRowAnimations::Kind::Check, task.id);
    }
}

void TaskListLeavingRows::keepIn(QList<TaskListRow>& rows)
{
    const TaskListModel& model = m_view.listModel();
    TaskRowAnimations& animations = m_view.rowAnimations();
    QSet<QString> present;
    for (const TaskListRow& row : rows) {
        if (row.kind == TaskListRow::Kind::Task)
            present.insert(row.task.id);
    }
    // Undo brought a leaving task back: its real row takes over.
    for (auto it = m_leaving.begin(); it != m_leaving.end();) {
        if (present.contains(it.key())) {
            animations.stop(TaskRowAnimations::Kind::FadeOut, it.key());
            it = m_leaving.erase(it);
        } else {
            ++it;
        }
    }
    const qint64 now = m_clock.elapsed();
    for (auto it = m_completedHere.begin(); it != m_completedHere.end();) {
        const QString id = it.key();
        // A mark counts for 2000 ms: one made at 5000 still holds at 7000 and is stale at 7001.
        const bool stale = now - it.value() > 2000;
        if (present.contains(id) && !stale) {
            ++it; // still listed (a list showing completed tasks, or not yet updated)
            continue;
        }
        it = m_completedHere.erase(it);
        const int index = model.indexOfTask(id);
        if (stale || present.contains(id) || index < 0)
            continue;
        LeavingRow leaving{model.rowAt(index), index};
        // The copied row may predate the write, so it is marked completed to fade out with its
        // check on.
        TaskEntry completed = leaving.row.task.entry();
        completed.isCompleted = true;
        leaving.row.task = completed;
        if (animations.start(TaskRowAnimations::Kind::FadeOut, id))
            m_leaving.insert(id, leaving);
    }
    QList<LeavingRow> ordered = m_leaving.values();
    // Ascending order lets each insert restore the place of the next. If B and C leave A B C D,
    // the new rows are A D: B goes in at 1, then C at 2. An index past the end is cut to the end.
    std::sort(ordered.begin(), ordered.end(), [](const LeavingRow& a, const LeavingRow& b) { return a.index < b.index; });
    for (const LeavingRow& leaving : ordered)
        rows.insert(std::min<qsizetype>(leaving.index, rows.size()), leaving.row);
}

int TaskListLeavingRows::rowInScreenRows(int modelRow) const
{
    // With leaving rows at 1 and 4, model row 5 is screen row 3, and model row 4 gives -1.
    int before = 0;
    for (auto it = m_leaving.cbegin(); it != m_leaving.cend(); ++it) {
        const int leavingRow = m_view.listModel().indexOfTask(it.key());
        if (leavingRow == modelRow)
            return -1;
        if (leavingRow >= 0 && leavingRow < modelRow)
            ++before;
    }
    return modelRow - before;
}

} // namespace korvane
