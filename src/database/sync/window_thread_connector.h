#pragma once

#include "database/sync/cross_thread_calls.h"
#include "database/sync/sync_connector.h"

#include <functional>

namespace korvane {

// The connector a worker's sync client uses: each call runs the window's own
// connector on the window's thread (where its backend client lives) and is awaited
// on the worker without blocking either thread. Uploads read and complete the queue
// through the window's sync layer on the same file. A call that reaches the window
// after the connection was closed there fails, so a connector the window has let go
// is never called.
class WindowThreadConnector : public SyncConnector
{
public:
    struct Window
    {
        // An object of the window's thread that outlives the worker's thread.
        QObject* context = nullptr;
        SyncConnector* connector = nullptr;
        SyncDatabase* database = nullptr;
        // Read on the window's thread: whether `connector` is still the one connected.
        std::function<bool()> stillConnected;
    };

    WindowThreadConnector(Window window, const CrossThreadCalls& calls);

    QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() override;
    QCoro::Task<> uploadData(SyncDatabase& workerDatabase) override;
    QCoro::Task<> invalidateCredentials() override;

private:
    // Throws on the window's thread when the connection was closed meanwhile. The
    // calls carry copies of `window`, never this worker-side object.
    static void requireConnected(const Window& window);

    Window m_window;
    const CrossThreadCalls& m_calls;
};

} // namespace korvane
