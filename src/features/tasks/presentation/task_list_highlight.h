#pragma once

#include <QPoint>
#include <QString>

#include <optional>

namespace korvane {

class TaskListView;

// The rows a TaskListView highlights: the one under the mouse, the checkbox under
// it, and the keyboard-focused one. In wide windows hovering a task also focuses it;
// a focus moved by the keys brings its row into view.
class TaskListHighlight
{
public:
    explicit TaskListHighlight(TaskListView& view);

    int hoverRow() const { return m_hoverRow; }
    int checkboxHoverRow() const { return m_checkboxHoverRow; }
    const std::optional<QString>& focusedId() const { return m_focusedId; }

    // A mouse move with no button held.
    void trackMouse(const QPoint& pos);
    void leave();
    // The rows changed: nothing counts as hovered until the mouse moves again.
    void forgetRows();
    void onFocusChanged();
    // The arrow keys moved the focused row: when it is one of this list's rows, the
    // list takes the keyboard focus from whatever held it (a sidebar button would
    // otherwise still take Space).
    void onMovedByKeys();

private:
    void setHoverRow(int row);
    void updateRowOf(const QString& taskId);

    TaskListView& m_view;
    int m_hoverRow = -1;
    int m_checkboxHoverRow = -1;
    std::optional<QString> m_focusedId;
};

} // namespace korvane
