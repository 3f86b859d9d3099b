#pragma once

#include <QModelIndex>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace korvane {

class TaskListAutoScroll;
class TaskListView;
struct TaskEntry;

// Carries the task of a pressed row away in a drag: to any task drop target, or
// after a long press to a day of the upcoming feed, with a card of the row's width
// held where it was grabbed. The row left behind dims until the drag ends.
class TaskListDragStart
{
public:
    // The drag loop itself (tests stand in for the platform's).
    using Runner = std::function<Qt::DropAction(QWidget* source, const TaskEntry& task)>;

    TaskListDragStart(TaskListView& view, TaskListAutoScroll& autoScroll);

    void setRunner(Runner runner) { m_runner = std::move(runner); }
    QString draggingTaskId() const { return m_draggingTaskId; }

    // Drags the task of `row`; `toDay` after a long press.
    // The view may be gone when this returns.
    void drag(int row, bool toDay);

private:
    // Returns when the drag ends; touches nothing after it.
    void runDrag(const TaskEntry& task, const QModelIndex& pressed, bool toDay);

    TaskListView& m_view;
    TaskListAutoScroll& m_autoScroll;
    Runner m_runner;
    QString m_draggingTaskId;
};

} // namespace korvane
