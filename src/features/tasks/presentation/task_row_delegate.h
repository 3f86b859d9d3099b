#pragma once

#include "features/tasks/presentation/task_list_row.h"

#include <QList>
#include <QStyledItemDelegate>

namespace korvane {

class TaskListView;

// Paints every kind of row of a TaskListView (task cards, headers, day headers,
// subtasks, the add row) and measures them; heights are cached per row content
// and width, so scrolling a long list lays nothing out twice.
class TaskRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TaskRowDelegate(TaskListView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void clearCache() { m_heights.clear(); }
    // Heights are kept per row; a changed row is measured again at once, so that the
    // view knows whether any row changed its height (see changedRowsKeptHeights).
    void watchModel(class TaskListModel* model);
    // Whether the rows of the model's last dataChanged kept the heights they were
    // laid out with: then no row moves and the view need not lay them out again.
    bool changedRowsKeptHeights() const { return m_changedRowsKeptHeights; }

    static int rowHeight(const TaskListRow& row, int width, bool compact);
    // The buttons of a header (not a section's) in the row's `rect`, right-aligned:
    // its text buttons, then its arrow button when it has one.
    static QList<QRect> headerActionRects(const QRect& rect, const TaskListRow& row);
    // What a header's arrow button says (its tooltip and to screen readers): "Свернуть"
    // while expanded, "Развернуть" while collapsed; empty without one.
    static QString expandHint(const TaskListRow& row);
    // The tooltip at `pos` of a header's buttons; empty elsewhere.
    static QString headerActionHint(const QRect& rect, const TaskListRow& row, const QPoint& pos);
    static QRect addButtonRect(const QRect& rect);
    static QRect subtaskRingRect(const QRect& rect);
    static QString dayHeaderText(const QDate& day, const QDate& today);
    // The "Добавить задачу" text button of the add rows (InlineAddTaskRow paints it too).
    static void paintAddButton(QPainter& painter, const QRect& button, bool hovered);

private:
    void paintHeader(QPainter& painter, const QRect& rect, const TaskListRow& row) const;
    void paintDayHeader(QPainter& painter, const QRect& rect, const TaskListRow& row) const;
    void paintAddRow(QPainter& painter, const QRect& rect, bool hovered) const;
    void paintSubtask(QPainter& painter, const QRect& rect, const TaskListRow& row, bool hovered) const;

    TaskListView* m_view;
    mutable QList<int> m_heights; // by row, -1 = not measured
    mutable int m_measuredWidth = -1;
    mutable bool m_measuredCompact = false;
    bool m_changedRowsKeptHeights = false;
};

} // namespace korvane
