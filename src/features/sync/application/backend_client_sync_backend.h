#pragma once

#include "features/sync/application/sync_backend.h"

namespace korvane {

class BackendClient;

// The connector's view of the hosted backend client. The sync service answers at
// the backend's own address (KORVANE_SYNC_URL in the environment overrides it).
class BackendClientSyncBackend : public SyncBackend
{
public:
    explicit BackendClientSyncBackend(BackendClient& client);

    std::optional<SyncSession> currentSession() const override;
    QUrl syncEndpoint() const override;
    QCoro::Task<> upsert(QString table, QJsonArray rows, QString onConflict, ConflictResolution resolution) override;
    QCoro::Task<> upsertBuilt(QString table, QJsonArray rows, UpsertBody body, QString onConflict,
                              ConflictResolution resolution) override;
    QCoro::Task<> update(QString table, QJsonObject values, QList<RestFilter> filters) override;
    QCoro::Task<> remove(QString table, QList<RestFilter> filters) override;
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) override;
    QCoro::Task<> refreshSession() override;

private:
    BackendClient& m_client;
    QUrl m_syncEndpoint;
};

} // namespace korvane
