#pragma once

class QPoint;

namespace korvane {

class TaskListLeavingRows;
class TaskListView;
struct TaskEntry;

// The swipe of a task row in narrow windows: a sideways drag moves the row with the
// finger; let go past two fifths of the width, right completes the task and left
// asks what to do with it. Either way the row springs back into place.
class TaskListSwipe
{
public:
    TaskListSwipe(TaskListView& view, TaskListLeavingRows& leaving);

    // The row being swiped (-1: none) and how far it has moved.
    int row() const { return m_row; }
    int offset() const { return m_dx; }

    // A new press: whatever it becomes, it is not a swipe yet.
    void reset() { m_swiping = false; }
    // The press on `row` has moved by `delta`: mostly sideways, that is a swipe.
    void follow(int row, const QPoint& delta);
    // Ends a swipe on release; false when the press was no swipe.
    bool release();
    // The rows changed under the finger: the swiped row is no longer known.
    void forgetRow() { m_row = -1; }

private:
    void finish();
    void askWhatToDo(const TaskEntry& task);

    TaskListView& m_view;
    TaskListLeavingRows& m_leaving;
    int m_row = -1;
    int m_dx = 0;
    bool m_swiping = false;
};

} // namespace korvane
