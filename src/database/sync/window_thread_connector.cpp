#include "database/sync/window_thread_connector.h"

#include "database/sync/sync_upload_error.h"

namespace korvane {

WindowThreadConnector::WindowThreadConnector(Window window, const CrossThreadCalls& calls)
    : m_window(std::move(window))
    , m_calls(calls)
{
}

void WindowThreadConnector::requireConnected(const Window& window)
{
    if (!window.stillConnected())
        throw SyncUploadError(0, QStringLiteral("the sync connection was closed"));
}

QCoro::Task<std::optional<SyncCredentials>> WindowThreadConnector::fetchCredentials()
{
    std::function<QCoro::Task<std::optional<SyncCredentials>>()> start = [window = m_window] {
        requireConnected(window);
        return window.connector->fetchCredentials();
    };
    co_return co_await m_calls.call(m_window.context, std::move(start));
}

QCoro::Task<> WindowThreadConnector::uploadData(SyncDatabase&)
{
    // The queue is read and completed on the window's connection: its entries leave
    // it only once the server took them, whichever connection deletes them.
    std::function<QCoro::Task<>()> start = [window = m_window] {
        requireConnected(window);
        return window.connector->uploadData(*window.database);
    };
    co_await m_calls.call(m_window.context, std::move(start));
}

QCoro::Task<> WindowThreadConnector::invalidateCredentials()
{
    std::function<QCoro::Task<>()> start = [window = m_window] {
        requireConnected(window);
        return window.connector->invalidateCredentials();
    };
    co_await m_calls.call(m_window.context, std::move(start));
}

} // namespace korvane
