#include "features/tasks/application/task_keyboard_focus.h"

#include <algorithm>

namespace korvane {

void TaskKeyboardFocus::setVisibleTasks(const QStringList& ids)
{
    TaskKeyboardFocusState next{std::nullopt, ids};
    next.visibleTaskIds.removeDuplicates(); // the first of each stays, order kept
    if (m_state.activeTaskId && next.visibleTaskIds.contains(*m_state.activeTaskId))
        next.activeTaskId = m_state.activeTaskId;
    if (next != m_state)
        publish(std::move(next));
}

void TaskKeyboardFocus::moveBy(int delta)
{
    if (delta == 0)
        return;
    const QStringList& visible = m_state.visibleTaskIds;
    if (visible.isEmpty()) {
        if (m_state.activeTaskId)
            publish({});
        return;
    }
    const qsizetype current = m_state.activeTaskId ? visible.indexOf(*m_state.activeTaskId) : -1;
    // Without a focused row, one step down lands on the first row and one up on the last.
    const qsizetype start = current >= 0 ? current : (delta < 0 ? visible.size() : -1);
    const qsizetype target = std::clamp<qsizetype>(start + delta, 0, visible.size() - 1);
    setActive(visible.at(target));
    // Also at either end, where the row stays: the keys belong to that list now.
    Q_EMIT movedByKeys();
}

void TaskKeyboardFocus::setActive(const QString& taskId)
{
    if (m_state.activeTaskId == taskId)
        return;
    publish({taskId, m_state.visibleTaskIds});
}

void TaskKeyboardFocus::clearActive(const QString& taskId)
{
    if (m_state.activeTaskId != taskId)
        return;
    publish({std::nullopt, m_state.visibleTaskIds});
}

void TaskKeyboardFocus::publish(TaskKeyboardFocusState state)
{
    m_state = std::move(state);
    Q_EMIT changed();
}

} // namespace korvane
