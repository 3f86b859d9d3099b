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
    m_indexed = false;
    m_insertions.clear();
    reportLater();
}

void TaskKeyboardScope::insertTaskIds(qsizetype at, const QStringList& ids)
{
    if (ids.isEmpty())
        return;
    at = std::clamp<qsizetype>(at, 0, m_ids.size());
    if (!m_whole && !m_indexed)
        index();
    if (!m_whole)
        m_whole = !placeInFocusOrder(at, ids);
    m_indexed = m_indexed && !m_whole;
    m_ids.insert(at, ids.size(), QString());
    std::copy(ids.cbegin(), ids.cend(), m_ids.begin() + at);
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
    // The focus walks this list's rows now, repeats left out: later rows go as added.
    m_whole = false;
    m_reportedVersion = m_focus->visibleTasksVersion();
}

void TaskKeyboardScope::index()
{
    m_firstAt.clear();
    m_firstAt.reserve(m_ids.size());
    m_repeats.fill(false, m_ids.size());
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        m_repeats[i] = m_firstAt.contains(m_ids.at(i));
        if (!m_repeats.at(i))
            m_firstAt.insert(m_ids.at(i), i);
    }
    m_indexed = true;
}

// `ids`, about to stand at `at` of m_ids, as the focus takes them: those already
// shown above drop out, the rest join at their place among the focus's rows. False
// when one is shown only further down: it would move up, and the order goes whole.
bool TaskKeyboardScope::placeInFocusOrder(qsizetype at, const QStringList& ids)
{
    const qsizetype focusAt = at - std::count(m_repeats.cbegin(), m_repeats.cbegin() + at, true);
    for (qsizetype& first : m_firstAt) {
        if (first >= at)
            first += ids.size();
    }
    QStringList fresh;
    QList<bool> repeats(ids.size(), false);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto shown = m_firstAt.constFind(ids.at(i));
        if (shown == m_firstAt.cend()) {
            m_firstAt.insert(ids.at(i), at + i);
            fresh << ids.at(i);
        } else if (*shown < at + i) {
            repeats[i] = true;
        } else {
            return false;
        }
    }
    m_repeats.insert(at, ids.size(), false);
    std::copy(repeats.cbegin(), repeats.cend(), m_repeats.begin() + at);
    if (!fresh.isEmpty())
        m_insertions.append({focusAt, fresh});
    return true;
}

} // namespace korvane
