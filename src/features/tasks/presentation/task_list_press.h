#pragma once

#include <QPoint>
#include <QTimer>

namespace korvane {

class TaskListClick;
class TaskListDragStart;
class TaskListLeavingRows;
class TaskListSwipe;
class TaskListView;

// A mouse press on the rows of a TaskListView and what it becomes: a click when it
// is let go where it went down; once it moves, a swipe in narrow windows or else a
// drag; held 500 ms, a selection of the task, or where the list asks for it a drag
// to a day. The pressed row paints pressed.
class TaskListPress
{
public:
    TaskListPress(TaskListView& view, TaskListSwipe& swipe, TaskListDragStart& dragStart, TaskListClick& click,
                  const TaskListLeavingRows& leaving);

    // The pressed row (-1: none) and whether the press landed on its checkbox.
    int row() const { return m_row; }
    bool onCheckbox() const { return m_onCheckbox; }
    void setLongPressSelects(bool selects) { m_longPressSelects = selects; }
    void setLongPressDrags(bool drags) { m_longPressDrags = drags; }

    // False when the press is not the list's own: not the left button, or off the rows.
    bool press(const QPoint& pos, Qt::MouseButton button);
    // A move with the left button held. The view may be gone when this returns.
    void move(const QPoint& pos);
    void release(const QPoint& pos, Qt::MouseButton button);
    // The rows changed: the pressed row is no longer known.
    void forgetRow() { m_row = -1; }

private:
    void onLongPress();
    void drag();

    TaskListView& m_view;
    TaskListSwipe& m_swipe;
    TaskListDragStart& m_dragStart;
    TaskListClick& m_click;
    const TaskListLeavingRows& m_leaving;
    QTimer m_longPressTimer;
    bool m_longPressSelects = true;
    bool m_longPressDrags = false;
    int m_row = -1;
    QPoint m_pos;
    bool m_onCheckbox = false;
    bool m_longPressed = false;
};

} // namespace korvane
