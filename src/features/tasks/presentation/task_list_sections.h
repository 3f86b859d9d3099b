#pragma once

#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QPainter;

namespace korvane {

class TaskListView;
struct TaskListRow;

// The section headers of a project's list inside a TaskListView: the collapse
// control, the actions menu, the drag handle that reorders the sections, and the
// header as a drop target for the project's tasks (highlighted while a task it
// takes hovers over it). The screen says what each of these does.
class TaskListSections
{
public:
    struct Handlers
    {
        std::function<void(const TaskListRow& header)> toggleCollapsed;
        std::function<void(const TaskListRow& header, const QPoint& globalAt)> openMenu;
        // The draggable sections' ids in their new order.
        std::function<void(const QStringList& sectionIds)> reorder;
        // Whether a task may be dropped on a header, and the drop itself.
        std::function<bool(const QString& taskId, const TaskListRow& header)> acceptsTask;
        std::function<void(const QString& taskId, const TaskListRow& header)> dropTask;
    };

    static constexpr int kHeaderHeight = 44;
    static constexpr int kHandleWidth = 44;
    static constexpr int kChevronWidth = 44;
    static constexpr int kMenuWidth = 44;

    explicit TaskListSections(TaskListView& view);

    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }

    // The parts of a section header, for painting and hit tests.
    static QRect handleRect(const QRect& row, const TaskListRow& header);
    static QRect chevronRect(const QRect& row, const TaskListRow& header);
    static QRect menuRect(const QRect& row);
    static void paint(QPainter& painter, const QRect& rect, const TaskListRow& header, bool dropTarget);
    // What the control under `pos` of a section header says as its tooltip: the
    // drag handle, the collapse button or the actions button; empty elsewhere.
    static QString headerHint(const QRect& row, const TaskListRow& header, const QPoint& pos);
    // What the collapse button of a section header does: its tooltip and, for the
    // whole header, what screen readers say it does.
    static QString collapseHint(const TaskListRow& header);

    // A click released on a section header.
    void click(const TaskListRow& header, const QRect& rect, const QPoint& pos);
    // Whether a press at `pos` on this header may start dragging its section.
    static bool grabsHandle(const QRect& rect, const TaskListRow& header, const QPoint& pos);
    // Drags the section of the header at `row`. The view may be gone when this returns.
    void dragSection(int row);

    // Drag and drop over the list; false when the event is not theirs.
    bool enter(QDragEnterEvent* event);
    bool move(QDragMoveEvent* event);
    void leave();
    bool drop(QDropEvent* event);
    int dropRow() const { return m_dropRow; }

    QStringList draggableSectionIds() const;
    // The order the sections take when the one at `from` lands before position `to`
    // (counted before it was taken out; the count of sections: after the last).
    static QStringList reorderedSectionIds(const QStringList& ids, int from, int to);
    // Drops a section (by id) before the header at `row`.
    void dropSection(const QString& sectionId, int row);
    // Drops a task on the header at `row` when the handlers accept it.
    bool dropTaskOn(const QString& taskId, int row);

private:
    bool isSectionHeader(int row) const;
    int headerRowAt(const QPoint& pos) const;
    bool acceptsTaskAt(const QMimeData* mime, int row) const;
    void setDropRow(int row);

    TaskListView& m_view;
    Handlers m_handlers;
    int m_dropRow = -1;
};

} // namespace korvane
