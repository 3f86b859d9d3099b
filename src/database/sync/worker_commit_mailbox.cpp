/*
 * Passes committed changes from a worker's thread to the window's thread through one mutex-guarded
 * list. announce() raises a count, post() appends the changes and lowers that count, and take()
 * empties the list; isSettled() needs both a zero count and an empty list.
 */
#include "database/sync/worker_commit_mailbox.h"

namespace korvane {

void WorkerCommitMailbox::setOnPosted(std::function<void()> onPosted)
{
    std::lock_guard lock(m_mutex);
    m_onPosted = std::move(onPosted);
}

void WorkerCommitMailbox::setReadBack(std::optional<WorkerRowReadBack> readBack)
{
    std::lock_guard lock(m_mutex);
    m_readBack = std::move(readBack);
}

std::optional<WorkerRowReadBack> WorkerCommitMailbox::readBack() const
{
    std::lock_guard lock(m_mutex);
    return m_readBack;
}

void WorkerCommitMailbox::announce()
{
    ++m_announced;
}

void WorkerCommitMailbox::post(QList<CommittedChanges> changes, int announced)
{
    // Copied under the lock but called after it is released, so the callback can itself call
    // take() or isSettled() without deadlocking on the non-recursive mutex.
    std::function<void()> onPosted;
    {
        std::lock_guard lock(m_mutex);
        m_posted.append(std::move(changes));
        // Under the lock: a reader checking isSettled() sees either the announcement
        // or the posted changes, never neither.
        m_announced -= announced;
        onPosted = m_onPosted;
    }
    if (onPosted)
        onPosted();
}

QList<CommittedChanges> WorkerCommitMailbox::take()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_posted, {});
}

bool WorkerCommitMailbox::isSettled() const
{
    std::lock_guard lock(m_mutex);
    return m_announced == 0 && m_posted.isEmpty();
}

} // namespace korvane
