/*
 * Turns mouse positions and keyboard-focus changes into repaints of just the rows concerned.
 * Hovering moves two stored row numbers and, outside compact mode, also passes the hovered task to
 * TaskKeyboardFocus; the focus handler then reads that state back, repaints the old and new rows
 * and may scroll. Hover is held as row numbers, which lose their meaning when the rows change,
 * while focus is held as a task id and looked up at each use.
 */
#include "features/tasks/presentation/task_list_highlight.h"

#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/task_card_painter.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "shared/widgets/modal_layer.h"

#include <QApplication>

namespace korvane {

TaskListHighlight::TaskListHighlight(TaskListView& view)
    : m_view(view)
    , m_focusedId(view.environment().keyboardFocus().state().activeTaskId)
{
}

void TaskListHighlight::trackMouse(const QPoint& pos)
{
    const TaskListModel& model = m_view.listModel();
    const QModelIndex index = m_view.indexAt(pos);
    // A spacer counts as no row, just like empty space.
    const int row = index.isValid() && model.rowAt(index.row()).kind != TaskListRow::Kind::Spacer ? index.row() : -1;
    setHoverRow(row);
    int checkboxRow = -1;
    if (row >= 0 && model.rowAt(row).kind == TaskListRow::Kind::Task
        && TaskCardPainter::checkboxRect(m_view.rowRect(index), model.rowAt(row), m_view.isCompact()).contains(pos))
        checkboxRow = row;
    // Going from the checkbox of row 3 to its title takes checkboxRow from 3 to -1, so row 3 is
    // repainted once; moves inside one checkbox stop here.
    if (checkboxRow != m_checkboxHoverRow) {
        const int old = m_checkboxHoverRow;
        m_checkboxHoverRow = checkboxRow;
        if (old >= 0 && old < model.rowCount())
            m_view.update(model.index(old));
        if (checkboxRow >= 0)
            m_view.update(model.index(checkboxRow));
    }
}

void TaskListHighlight::leave()
{
    setHoverRow(-1);
    const TaskListModel& model = m_view.listModel();
    if (m_checkboxHoverRow >= 0 && m_checkboxHoverRow < model.rowCount()) {
        const int old = m_checkboxHoverRow;
        m_checkboxHoverRow = -1;
        m_view.update(model.index(old));
    }
}

void TaskListHighlight::forgetRows()
{
    // Set directly, not through setHoverRow(): the old numbers may already name other rows, so
    // nothing is repainted through them and no task loses its focus.
    m_hoverRow = -1;
    m_checkboxHoverRow = -1;
}

void TaskListHighlight::onFocusChanged()
{
    const std::optional<QString> next = m_view.environment().keyboardFocus().state().activeTaskId;
    if (next == m_focusedId)
        return;
    const std::optional<QString> previous = m_focusedId;
    // Stored before the repaints are requested, so whatever reads focusedId() from then on gets
    // the new id.
    m_focusedId = next;
    // Only the two rows concerned repaint.
    if (previous)
        updateRowOf(*previous);
    if (next) {
        updateRowOf(*next);
        const TaskListModel& model = m_view.listModel();
        const int row = model.indexOfTask(*next);
        // Focus gained by hovering must not scroll the list under the pointer.
        if (row >= 0 && m_hoverRow != row)
            m_view.scrollTo(model.index(row), QAbstractItemView::EnsureVisible);
    }
}

void TaskListHighlight::onMovedByKeys()
{
    const std::optional<QString>& active = m_view.environment().keyboardFocus().state().activeTaskId;
    if (!active || !m_view.isVisible() || m_view.hasFocus() || m_view.listModel().indexOfTask(*active) < 0)
        return;
    QWidget* now = QApplication::focusWidget();
    // Another list showing the same row keeps it; a sheet or dialog above keeps the keys.
    if (auto* other = qobject_cast<TaskListView*>(now); other && other->listModel().indexOfTask(*active) >= 0)
        return;
    // With no focus widget at all the list may take the keys; otherwise the holder must share both
    // its window and its modal layer.
    if (now && (now->window() != m_view.window() || ModalLayer::holding(now) != ModalLayer::holding(&m_view)))
        return;
    m_view.setFocus(Qt::ShortcutFocusReason);
}

void TaskListHighlight::setHoverRow(int row)
{
    if (row == m_hoverRow)
        return;
    const TaskListModel& model = m_view.listModel();
    const int old = m_hoverRow;
    // Stored before the focus calls below, because onFocusChanged() compares against it to tell
    // hovering from the keys.
    m_hoverRow = row;
    if (old >= 0 && old < model.rowCount())
        m_view.update(model.index(old));
    if (row >= 0)
        m_view.update(model.index(row));
    const bool pointing = row >= 0 && (model.rowAt(row).kind == TaskListRow::Kind::AddTask
                                       || model.rowAt(row).kind == TaskListRow::Kind::Subtask);
    m_view.viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_view.isCompact())
        return;
    TaskKeyboardFocus& focus = m_view.environment().keyboardFocus();
    // The task left is released by its id first, so moving from a task to a header releases the
    // old one and activates nothing.
    if (old >= 0 && old < model.rowCount() && model.rowAt(old).kind == TaskListRow::Kind::Task)
        focus.clearActive(model.rowAt(old).task.id);
    if (row >= 0 && model.rowAt(row).kind == TaskListRow::Kind::Task)
        focus.setActive(model.rowAt(row).task.id);
}

void TaskListHighlight::updateRowOf(const QString& taskId)
{
    const int row = m_view.listModel().indexOfTask(taskId);
    if (row >= 0)
        m_view.update(m_view.listModel().index(row));
}

} // namespace korvane
