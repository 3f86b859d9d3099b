#pragma once

#include "database/sync/sync_connector.h"
#include "database/sync/window_thread_calls.h"

namespace korvane {

// The connector a worker's sync client uses for a window connector that has no
// form of its own for the worker's thread: each call runs the window's connector on
// the window's thread (where its backend client lives) and is awaited on the worker
// without blocking either thread. Uploads read and complete the queue through the
// window's sync layer on the same file.
class WindowThreadConnector : public SyncConnector
{
public:
    // `connector` and `database` are used only on the window's thread.
    WindowThreadConnector(SyncConnector& connector, SyncDatabase& database, WindowThreadCalls window);

    QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() override;
    QCoro::Task<> uploadData(SyncDatabase& workerDatabase, std::stop_token stop) override;
    QCoro::Task<> invalidateCredentials() override;

private:
    SyncConnector* m_connector;
    SyncDatabase* m_database;
    WindowThreadCalls m_window;
};

} // namespace korvane
