#pragma once

#include "database/sync/window_thread_calls.h"
#include "features/sync/application/sync_backend.h"

namespace korvane {

// The backend of a connector on the sync worker's thread: each request runs on the
// window's thread, where the backend client, its session and its connections live,
// and is awaited on the worker. The session is a copy taken there by loadSession().
class WindowThreadSyncBackend : public SyncBackend
{
public:
    // `window` is used only on the window's thread.
    WindowThreadSyncBackend(SyncBackend& window, WindowThreadCalls calls);

    std::optional<SyncSession> currentSession() const override { return m_session; }
    QUrl syncEndpoint() const override { return m_endpoint; }
    QCoro::Task<> loadSession() override;

    QCoro::Task<> upsert(QString table, QJsonArray rows, QString onConflict, ConflictResolution resolution) override;
    QCoro::Task<> upsertBuilt(QString table, QJsonArray rows, UpsertBody body, QString onConflict,
                              ConflictResolution resolution) override;
    QCoro::Task<> update(QString table, QJsonObject values, QList<RestFilter> filters) override;
    QCoro::Task<> remove(QString table, QList<RestFilter> filters) override;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) override;
    QCoro::Task<> refreshSession() override;

private:
    struct SessionCopy
    {
        std::optional<SyncSession> session;
        QUrl endpoint;
    };
    static QCoro::Task<SessionCopy> copySession(SyncBackend* backend);

    SyncBackend* m_window;
    WindowThreadCalls m_calls;
    std::optional<SyncSession> m_session;
    QUrl m_endpoint;
};

} // namespace korvane
