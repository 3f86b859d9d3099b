#include "features/tasks/application/task_keyboard_focus.h"

#include <algorithm>

namespace korvane {

void TaskKeyboardFocus::setVisibleTasks(const QStringList& ids)
{
    if (ids == m_state.visibleTaskIds)
        return;
    // The first of each stays, order kept; the set of them is made on the way.
    QSet<QString> visible;
    visible.reserve(ids.size());
    TaskKeyboardFocusState next;
    next.visibleTaskIds.reserve(ids.size());
    for (const QString& id : ids) {
        const qsizetype before = visible.size();
        visible.insert(id);
        if (visible.size() != before)
            next.visibleTaskIds.append(id);
    }
    if (m_state.activeTaskId && visible.contains(*m_state.activeTaskId))
        next.activeTaskId = m_state.activeTaskId;
    if (next == m_state)
        return;
    if (next.visibleTaskIds != m_state.visibleTaskIds) {
        m_visible = std::move(visible);
        ++m_visibleVersion;
    }
    publish(std::move(next));
}

bool TaskKeyboardFocus::insertVisibleTasks(qsizetype at, const QStringList& ids)
{
    if (ids.isEmpty())
        return true;
    // Each id hashed once: taken into the set as it is checked, and let go again when
    // one of them turns out to be there already.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const qsizetype before = m_visible.size();
        m_visible.insert(ids.at(i));
        if (m_visible.size() == before) {
            for (qsizetype taken = 0; taken < i; ++taken)
                m_visible.remove(ids.at(taken));
            return false;
        }
    }
    QStringList& visible = m_state.visibleTaskIds;
    at = std::clamp<qsizetype>(at, 0, visible.size());
    // One move of the rows below, then the new ids in the gap.
    visible.insert(at, ids.size(), QString());
    std::copy(ids.cbegin(), ids.cend(), visible.begin() + at);
    ++m_visibleVersion;
    Q_EMIT changed();
    return true;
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
