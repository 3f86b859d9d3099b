#include "database/sync/window_thread_connector.h"

namespace korvane {

WindowThreadConnector::WindowThreadConnector(SyncConnector& connector, SyncDatabase& database, WindowThreadCalls window)
    : m_connector(&connector)
    , m_database(&database)
    , m_window(std::move(window))
{
}

QCoro::Task<std::optional<SyncCredentials>> WindowThreadConnector::fetchCredentials()
{
    std::function<QCoro::Task<std::optional<SyncCredentials>>()> start = [connector = m_connector] {
        return connector->fetchCredentials();
    };
    co_return co_await m_window.run(std::move(start));
}

QCoro::Task<> WindowThreadConnector::uploadData(SyncDatabase&, std::stop_token stop)
{
    // Entries leave the queue only once the server took them, whichever connection
    // deletes them. The token is safe to read on the window's thread.
    std::function<QCoro::Task<>()> start = [connector = m_connector, database = m_database, stop = std::move(stop)] {
        return connector->uploadData(*database, stop);
    };
    co_await m_window.run(std::move(start));
}

QCoro::Task<> WindowThreadConnector::invalidateCredentials()
{
    std::function<QCoro::Task<>()> start = [connector = m_connector] { return connector->invalidateCredentials(); };
    co_await m_window.run(std::move(start));
}

} // namespace korvane
