#pragma once

#include <QDate>

#include <functional>
#include <optional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QPoint;

namespace korvane {

class TaskListAutoScroll;
class TaskListLeavingRows;
class TaskListView;
struct DraggedTask;

// A TaskListView's rows as day drop targets (the upcoming feed): a dragged task is
// taken by the day of the row under it, unless it is already due that day. The
// day under the drag is highlighted, and the list scrolls near its edges.
class TaskListDrop
{
public:
    TaskListDrop(TaskListView& view, const TaskListLeavingRows& leaving, TaskListAutoScroll& autoScroll);

    // `dayOfRow` gives the day a row belongs to (invalid: none); an accepted drop calls `onDrop`.
    void setDayDrops(std::function<QDate(int row)> dayOfRow, std::function<void(const DraggedTask&, const QDate&)> onDrop);
    QDate hoverDay() const { return m_hoverDay; }

    void enter(QDragEnterEvent* event);
    void move(QDragMoveEvent* event);
    void leave();
    void drop(QDropEvent* event);

private:
    std::optional<DraggedTask> acceptableDrop(const QMimeData* data, const QPoint& pos, QDate* day) const;
    void setHoverDay(const QDate& day);

    TaskListView& m_view;
    const TaskListLeavingRows& m_leaving;
    TaskListAutoScroll& m_autoScroll;
    std::function<QDate(int)> m_dayOfRow;
    std::function<void(const DraggedTask&, const QDate&)> m_onDayDrop;
    QDate m_hoverDay;
};

} // namespace korvane
