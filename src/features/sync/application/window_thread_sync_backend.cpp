/*
 * Lets another thread use the window's backend by passing each request to m_calls as a function
 * that starts it, then awaiting the outcome. Session and endpoint are copied over by
 * loadSession(), so the copies are only as recent as its last successful run. refreshSession()
 * renews them itself.
 */
#include "features/sync/application/window_thread_sync_backend.h"

namespace korvane {

// Only the address of the window's backend is kept, so that backend must outlive the calls made
// through this one.
WindowThreadSyncBackend::WindowThreadSyncBackend(SyncBackend& window, WindowThreadCalls calls)
    : m_window(&window)
    , m_calls(std::move(calls))
{
}

// Takes the backend as a parameter, which lives in the coroutine's own frame; a capture of a
// lambda coroutine would be lost with the lambda.
QCoro::Task<WindowThreadSyncBackend::SessionCopy> WindowThreadSyncBackend::copySession(SyncBackend* backend)
{
    SessionCopy copy;
    copy.session = backend->currentSession();
    copy.endpoint = backend->syncEndpoint();
    co_return copy;
}

QCoro::Task<> WindowThreadSyncBackend::loadSession()
{
    std::function<QCoro::Task<SessionCopy>()> start = [backend = m_window] { return copySession(backend); };
    const SessionCopy copy = co_await m_calls.run(std::move(start));
    // Reached only if the call succeeded; a failed one throws above and leaves the earlier copies
    // in place.
    m_session = copy.session;
    m_endpoint = copy.endpoint;
}

// The requests' arguments are moved into the window's call, which owns them until
// the request is done.
QCoro::Task<> WindowThreadSyncBackend::upsert(QString table, QJsonArray rows, QString onConflict,
                                               ConflictResolution resolution)
{
    std::function<QCoro::Task<>()> start = [backend = m_window, table = std::move(table), rows = std::move(rows),
                                            onConflict = std::move(onConflict), resolution] {
        // The lambda is not mutable, so its captures are copied into the call. Qt's containers
        // share their data, which keeps the copy of rows cheap.
        return backend->upsert(table, rows, onConflict, resolution);
    };
    co_await m_calls.run(std::move(start));
}

QCoro::Task<> WindowThreadSyncBackend::upsertBuilt(QString table, QJsonArray rows, UpsertBody body, QString onConflict,
                                                    ConflictResolution resolution)
{
    // Forwarded as a call of its own, because the base class version would discard the finished
    // body and send the rows through upsert().
    std::function<QCoro::Task<>()> start = [backend = m_window, table = std::move(table), rows = std::move(rows),
                                            body = std::move(body), onConflict = std::move(onConflict), resolution] {
        return backend->upsertBuilt(table, rows, body, onConflict, resolution);
    };
    co_await m_calls.run(std::move(start));
}

QCoro::Task<> WindowThreadSyncBackend::update(QString table, QJsonObject values, QList<RestFilter> filters)
{
    std::function<QCoro::Task<>()> start = [backend = m_window, table = std::move(table), values = std::move(values),
                                            filters = std::move(filters)] {
        return backend->update(table, values, filters);
    };
    co_await m_calls.run(std::move(start));
}

QCoro::Task<> WindowThreadSyncBackend::remove(QString table, QList<RestFilter> filters)
{
    std::function<QCoro::Task<>()> start = [backend = m_window, table = std::move(table), filters = std::move(filters)] {
        return backend->remove(table, filters);
    };
    co_await m_calls.run(std::move(start));
}

QCoro::Task<QJsonValue> WindowThreadSyncBackend::rpc(QString name, QJsonObject parameters)
{
    std::function<QCoro::Task<QJsonValue>()> start = [backend = m_window, name = std::move(name),
                                                      parameters = std::move(parameters)] {
        return backend->rpc(name, parameters);
    };
    // The reply is handed back to the caller as the window's backend returned it.
    co_return co_await m_calls.run(std::move(start));
}

QCoro::Task<> WindowThreadSyncBackend::refreshSession()
{
    std::function<QCoro::Task<>()> start = [backend = m_window] { return backend->refreshSession(); };
    co_await m_calls.run(std::move(start));
    // Without this the copies here would still hold the refused token. If the refresh throws, this
    // step is skipped and they stay as they were.
    co_await loadSession();
}

} // namespace korvane
