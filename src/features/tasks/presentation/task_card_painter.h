#pragma once

#include "features/tasks/presentation/task_list_row.h"

#include <QColor>
#include <QRect>
#include <QStringList>

class QPainter;

namespace korvane {

// How one task row is drawn right now.
struct TaskCardState
{
    bool selected = false;
    bool focused = false;      // the keyboard-focused row (hover sets it too)
    bool pressed = false;
    bool checkboxHovered = false;
    bool compact = false;      // touch form or narrower than 900
    bool dragging = false;     // left in place while dragged: drawn at 45 %
    int swipeOffset = 0;       // touch form: how far the row is swiped
    double checkProgress = 1;  // the check mark popping in, 0…1 (a little over 1 at the overshoot)
    double opacity = 1;        // a completed row fading out of the list
};

// Where a row's title and project badge go and what of them shows.
struct TaskCardText
{
    QStringList titleLines;
    int titleWidth = 0;
    int titleBottom = 0;
    QString badgeText; // elided to fit the badge
    QRect badge;
};

// The look of a task row (TaskCard): checkbox, title, chips line, label chips, project
// badge, assignee avatar and, on wide windows, the delete button. Height and hit
// areas come from the same layout as the painting, so clicks land where things are
// drawn. Every view that shows task rows paints them with this.
class TaskCardPainter
{
public:
    // Free space under a row: 12 after the last of a group, else 8.
    static int gapBelow(const TaskListRow& row) { return row.lastInGroup ? 12 : 8; }
    // The height of the shortest row: one title line beside the checkbox, the padding
    // above and below it and the gap under it.
    static constexpr int kLeastHeight = 12 + 26 + 12 + 8;
    // The row's height at this width, gap included.
    static int height(const TaskListRow& row, int width, bool compact);
    static void paint(QPainter& painter, const QRect& rect, const TaskListRow& row, const TaskCardState& state);
    static TaskCardText textAt(const TaskListRow& row, int width, bool compact);

    // Hit areas inside the row rect.
    static QRect checkboxRect(const QRect& rect, const TaskListRow& row, bool compact);
    static QRect deleteRect(const QRect& rect, const TaskListRow& row, bool compact);
    // Empty when the row shows no assignee.
    static QRect avatarRect(const QRect& rect, const TaskListRow& row, bool compact);
    // The tooltip of what is drawn at `pos`: "Удалить задачу" over the delete button
    // while it shows, "Ответственный: " and the name over the avatar; else empty.
    static QString toolTipAt(const QRect& rect, const TaskListRow& row, bool compact, bool deleteShown, const QPoint& pos);

    static QColor priorityColor(int priorityValue);
    // The round completion box (TaskCheckbox) inside a 26 × 26 box.
    // `markProgress` below 1 draws a checked box part-way through its pop-in.
    static void paintCheckbox(QPainter& painter, const QRectF& box, bool checked, bool hovered, int priorityValue,
                              double markProgress = 1);
    // A filled circle of the priority colour (PriorityIndicator).
    static void paintPriorityIndicator(QPainter& painter, const QRectF& box, int priorityValue);
    // MemberAvatar: a circle in the member's colour with initials, or the picture at
    // `avatarUrl` once the avatar cache holds it (never waits for it).
    static void paintAvatar(QPainter& painter, const QRectF& box, const QString& name, const QString& seed,
                            const QString& avatarUrl = {});
    // The violet time pill; returns its width when `painter` is null.
    static int paintTimePill(QPainter* painter, const QPointF& topLeft, const QString& time);
};

} // namespace korvane
