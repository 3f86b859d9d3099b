#pragma once

#include "database/sync/committed_changes.h"
#include "database/sync/worker_row_read_back.h"

#include <QList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace korvane {

// Hands the commits of a worker connection to the window's thread. A commit is
// announced inside SQLite's commit (before other connections can see it) and
// posted once it has landed; a reader that sees the file changed while a commit
// is announced but not yet posted knows that what it saw may be that commit.
class WorkerCommitMailbox
{
public:
    // Called on the worker's thread after each post; the window's side uses it to
    // schedule its take() on its own thread.
    void setOnPosted(std::function<void()> onPosted);
    // The rows workers read back before they post their commits; none by default.
    void setReadBack(std::optional<WorkerRowReadBack> readBack);
    std::optional<WorkerRowReadBack> readBack() const;

    // Worker side.
    void announce();
    void post(QList<CommittedChanges> changes, int announced);

    // Window side.
    QList<CommittedChanges> take();
    // No commit is announced and unposted, and nothing waits to be taken.
    bool isSettled() const;

private:
    mutable std::mutex m_mutex;
    QList<CommittedChanges> m_posted;
    std::atomic<int> m_announced{0};
    std::function<void()> m_onPosted;
    std::optional<WorkerRowReadBack> m_readBack;
};

} // namespace korvane
