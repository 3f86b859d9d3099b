#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

namespace korvane {

struct TaskKeyboardFocusState
{
    std::optional<QString> activeTaskId;
    QStringList visibleTaskIds; // display order, no repeats
    bool operator==(const TaskKeyboardFocusState&) const = default;
};

// The task row that keyboard shortcuts act on, moved by the arrow keys over the rows
// the current list shows. Publishes only real changes.
class TaskKeyboardFocus : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const TaskKeyboardFocusState& state() const { return m_state; }

    void setVisibleTasks(const QStringList& ids);
    void moveBy(int delta);
    void setActive(const QString& taskId);
    void clearActive(const QString& taskId);

Q_SIGNALS:
    void changed();
    // The arrow keys moved the active row (after changed(), if it changed): the list
    // that shows that row takes the keyboard focus.
    void movedByKeys();

private:
    void publish(TaskKeyboardFocusState state);

    TaskKeyboardFocusState m_state;
};

} // namespace korvane
