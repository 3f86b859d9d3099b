#pragma once

class QPoint;
class QRect;

namespace korvane {

class TaskListHighlight;
class TaskListLeavingRows;
class TaskListView;
struct CheckItemWithTask;
struct TaskEntry;
struct TaskListRow;

// What a click does on each part of a TaskListView's rows: a task's checkbox
// completes it with undo, its delete button (on the focused or a selected row)
// deletes it and the rest of the card opens it, or toggles it while a selection
// exists; a header's text buttons, a day header, the add button and a subtask's
// ring each do their own.
class TaskListClick
{
public:
    TaskListClick(TaskListView& view, TaskListLeavingRows& leaving, const TaskListHighlight& highlight);

    // A click released at `pos` on `row`, where it was pressed.
    void click(int row, const QPoint& pos);

private:
    void clickTask(const TaskListRow& row, const QRect& rect, const QPoint& pos);
    void tapTask(const TaskEntry& task);
    void completeSubtask(const CheckItemWithTask& subtask);

    TaskListView& m_view;
    TaskListLeavingRows& m_leaving;
    const TaskListHighlight& m_highlight;
};

} // namespace korvane
