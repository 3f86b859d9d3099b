#include "features/tasks/presentation/task_keyboard_scope.h"

#include "features/tasks/application/task_keyboard_focus.h"

#include <QTimer>

#include <algorithm>

namespace korvane {

TaskKeyboardScope::TaskKeyboardScope(TaskKeyboardFocus& focus, QObject* parent)
    : QObject(parent)
    , m_focus(&focus)
{
}

void TaskKeyboardScope::setTaskIds(const QStringList& ids)
{
    if (!m_first && ids == m_ids)
        return;
    m_first = false;
    m_ids = ids;
    m_whole = true;
    m_insertions.clear();
    reportLater();
}

void TaskKeyboardScope::insertTaskIds(qsizetype at, const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    at = std::clamp<qsizetype>(at, 0, m_ids.size());
    m_ids.insert(at, ids.size(), QString());
    std::copy(ids.cbegin(), ids.cend(), m_ids.begin() + at);
    if (!m_whole)
        m_insertions.append({at, ids});
    reportLater();
}

void TaskKeyboardScope::reportLater()
{
    if (m_pending)
        return;
    m_pending = true;
    // After the frame: the report never lands in the middle of a rebuild.
    QTimer::singleShot(0, this, &TaskKeyboardScope::report);
}

void TaskKeyboardScope::report()
{
    m_pending = false;
    if (!m_focus)
        return;
    // The rows added are placed by this list's own order: only while the focus walks
    // what this list reported last, repeats left out of it none.
    bool inserted = !m_whole && m_focus->visibleTasksVersion() == m_reportedVersion;
    for (qsizetype i = 0; inserted && i < m_insertions.size(); ++i)
        inserted = m_focus->insertVisibleTasks(m_insertions.at(i).at, m_insertions.at(i).ids);
    if (!inserted)
        m_focus->setVisibleTasks(m_ids);
    m_insertions.clear();
    // With repeats left out, the focus's rows are not this list's: later rows go whole.
    m_whole = m_focus->state().visibleTaskIds.size() != m_ids.size();
    m_reportedVersion = m_focus->visibleTasksVersion();
}

} // namespace korvane
