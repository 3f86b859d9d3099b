#pragma once

#include "features/tasks/presentation/task_list_row.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>

namespace korvane {

class TaskListView;

// Tasks completed from the rows of one TaskListView. The check mark pops in, and
// when the screen's next rows drop such a task its row stays a moment, fading out,
// before it goes. Those rows are the view's own: the screen's row numbers skip them.
class TaskListLeavingRows
{
public:
    explicit TaskListLeavingRows(TaskListView& view);

    void completeFromRow(const TaskEntry& task);
    bool isLeaving(const QString& taskId) const { return m_leaving.contains(taskId); }
    // Nothing completed here lately and nothing fading: the screen's rows stand as set.
    bool isIdle() const { return m_completedHere.isEmpty() && m_leaving.isEmpty(); }
    // Puts the rows still fading out back among `rows`, where they were.
    void keepIn(QList<TaskListRow>& rows);
    // A row of the model as a row of what the screen last set (-1: a leaving row).
    int rowInScreenRows(int modelRow) const;
    // True when `taskId`'s row was fading out and is now gone.
    bool finishFade(const QString& taskId) { return m_leaving.remove(taskId) > 0; }

private:
    struct LeavingRow
    {
        TaskListRow row;
        int index = 0;
    };

    TaskListView& m_view;
    QHash<QString, qint64> m_completedHere; // task id → when (ms of m_clock)
    QHash<QString, LeavingRow> m_leaving;
    QElapsedTimer m_clock;
};

} // namespace korvane
