/*
 * Turns presses, moves and releases over the list into one gesture at a time. press() records the
 * row and starts the long-press timer for a task, move() past the drag distance hands the press to
 * a swipe or a drag, and release() clicks if nothing else claimed it. m_row carries the press
 * between these calls: once it is -1, later moves do nothing and the release makes no click.
 */
#include "features/tasks/presentation/task_list_press.h"

#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_list_click.h"
#include "features/tasks/presentation/task_list_drag_start.h"
#include "features/tasks/presentation/task_list_leaving_rows.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_sections.h"
#include "features/tasks/presentation/task_list_swipe.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QApplication>

namespace korvane {

namespace {

constexpr int kLongPressMs = 500;

} // namespace

TaskListPress::TaskListPress(TaskListView& view, TaskListSwipe& swipe, TaskListDragStart& dragStart, TaskListClick& click,
                             const TaskListLeavingRows& leaving)
    : m_view(view)
    , m_swipe(swipe)
    , m_dragStart(dragStart)
    , m_click(click)
    , m_leaving(leaving)
{
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    // The timer is its own context object, since this class is no QObject; the connection ends
    // with the timer, which is a member here.
    QObject::connect(&m_longPressTimer, &QTimer::timeout, &m_longPressTimer, [this] { onLongPress(); });
}

bool TaskListPress::press(const QPoint& pos, Qt::MouseButton button)
{
    const QModelIndex index = m_view.indexAt(pos);
    m_pos = pos;
    m_row = index.isValid() ? index.row() : -1;
    m_onCheckbox = false;
    m_longPressed = false;
    m_swipe.reset();
    if (button != Qt::LeftButton || m_row < 0)
        return false;
    const TaskListRow& row = m_view.listModel().rowAt(m_row);
    if (row.kind == TaskListRow::Kind::Task) {
        // A press on the checkbox starts no timer and move() ignores it, so it can only become a
        // click.
        m_onCheckbox = TaskCardPainter::checkboxRect(m_view.rowRect(index), row, m_view.isCompact()).contains(pos);
        if (!m_onCheckbox)
            m_longPressTimer.start();
        m_view.update(index);
    }
    return true;
}

void TaskListPress::move(const QPoint& pos)
{
    if (m_row < 0 || m_onCheckbox)
        return;
    const QPoint delta = pos - m_pos;
    // Small jitter still counts as holding still: with a start distance of 10, a move of 6 across
    // and 3 down adds up to 9 and leaves the timer running.
    if (delta.manhattanLength() < QApplication::startDragDistance())
        return;
    const TaskListRow& row = m_view.listModel().rowAt(m_row);
    if (row.kind == TaskListRow::Kind::Header) {
        // A section header moves its section by its handle.
        const QRect rect = m_view.rowRect(m_view.listModel().index(m_row));
        // Tested where the press went down, not where the pointer is now, which may already have
        // left the handle.
        if (TaskListSections::grabsHandle(rect, row, m_pos)) {
            const int header = m_row;
            // Cleared first, because dragSection() runs its own event loop and the view may be
            // gone afterwards; no member is touched after that call.
            m_row = -1;
            m_view.sections().dragSection(header);
        }
        return;
    }
    if (row.kind != TaskListRow::Kind::Task)
        return;
    m_longPressTimer.stop();
    // Narrow windows: a sideways drag is a swipe.
    if (m_view.isTouch())
        m_swipe.follow(m_row, delta);
    else
        drag();
}

void TaskListPress::release(const QPoint& pos, Qt::MouseButton button)
{
    m_longPressTimer.stop();
    const TaskListModel& model = m_view.listModel();
    const int pressedRow = m_row;
    m_row = -1;
    if (pressedRow >= 0 && pressedRow < model.rowCount())
        m_view.update(model.index(pressedRow));
    // A release that ends a swipe must not also click the row.
    if (m_swipe.release())
        return;
    if (button != Qt::LeftButton || m_longPressed || pressedRow < 0 || pressedRow >= model.rowCount())
        return;
    const QModelIndex index = m_view.indexAt(pos);
    if (index.isValid() && index.row() == pressedRow)
        m_click.click(pressedRow, pos);
}

void TaskListPress::onLongPress()
{
    const TaskListModel& model = m_view.listModel();
    if (m_row < 0 || m_row >= model.rowCount())
        return;
    const TaskListRow& row = model.rowAt(m_row);
    if (row.kind != TaskListRow::Kind::Task || m_leaving.isLeaving(row.task.id))
        return;
    if (m_longPressDrags && m_view.isCompact()) {
        // Set before drag(), which passes it on to the drag start.
        m_longPressed = true;
        drag();
        return;
    }
    if (!m_longPressSelects)
        return;
    m_longPressed = true;
    m_view.environment().selection().toggle(row.task.id);
}

void TaskListPress::drag()
{
    const int row = m_row;
    // The drag takes the press over.
    m_row = -1;
    m_dragStart.drag(row, m_longPressed);
}

} // namespace korvane
