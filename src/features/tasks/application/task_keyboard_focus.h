#pragma once

#include <QObject>
#include <QSet>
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
    // Moves on with every change of the visible rows: a list that set them and finds
    // the same number later knows they are still the ones it set.
    quint64 visibleTasksVersion() const { return m_visibleVersion; }

    void setVisibleTasks(const QStringList& ids);
    // Puts `ids` among the visible rows before the one at `at`, in the time of those
    // ids rather than of all rows: a long list that shows its rows a stretch at a
    // time adds each. False, and nothing changed, when one of them is visible already
    // or comes twice: its place is then the caller's to settle with setVisibleTasks().
    bool insertVisibleTasks(qsizetype at, const QStringList& ids);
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
    // The ids of m_state.visibleTaskIds, kept with them.
    QSet<QString> m_visible;
    quint64 m_visibleVersion = 0;
};

} // namespace korvane
