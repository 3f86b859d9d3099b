/*
 * Adapts the backend client to the interface that the sync connector works with. Sessions are
 * translated into the connector's own type, writes and procedure calls are handed on as tasks of
 * the client's REST part, and the sync address is settled once, at construction. The client is
 * held by reference and has to outlive this object.
 */
#include "features/sync/application/backend_client_sync_backend.h"

#include "shared/backend/backend_client.h"
#include "shared/backend/backend_error.h"

#include <QDebug>

namespace korvane {

BackendClientSyncBackend::BackendClientSyncBackend(BackendClient& client)
    : m_client(client)
    , m_syncEndpoint(client.config().baseUrl)
{
    const QString address = qEnvironmentVariable("KORVANE_SYNC_URL");
    if (!address.isEmpty()) {
        try {
            // Assigned after the check has passed; a refused address throws first and leaves the
            // backend's own one in place.
            m_syncEndpoint = BackendConfig::checkedBaseUrl(address);
        } catch (const std::invalid_argument& error) {
            qWarning() << "sync: KORVANE_SYNC_URL refused:" << error.what();
        }
    }
}

std::optional<SyncSession> BackendClientSyncBackend::currentSession() const
{
    const std::optional<AuthSession>& session = m_client.auth().currentSession();
    if (!session)
        return std::nullopt;
    // An expiry of zero or less counts as unknown and is passed on as none.
    return SyncSession{session->accessToken, session->user.id, session->user.email,
                       session->expiresAt > 0 ? std::optional<qint64>(session->expiresAt) : std::nullopt};
}

QUrl BackendClientSyncBackend::syncEndpoint() const
{
    return m_syncEndpoint;
}

QCoro::Task<> BackendClientSyncBackend::upsert(QString table, QJsonArray rows, QString onConflict, ConflictResolution resolution)
{
    return m_client.rest().upsert(std::move(table), std::move(rows), std::move(onConflict), resolution);
}

QCoro::Task<> BackendClientSyncBackend::upsertBuilt(QString table, QJsonArray, UpsertBody body, QString onConflict,
                                                   ConflictResolution resolution)
{
    // The body was built beforehand and goes out in place of the rows, which is why that parameter
    // has no name.
    return m_client.rest().upsert(std::move(table), std::move(body), std::move(onConflict), resolution);
}

QCoro::Task<> BackendClientSyncBackend::update(QString table, QJsonObject values, QList<RestFilter> filters)
{
    return m_client.rest().update(std::move(table), std::move(values), std::move(filters));
}

QCoro::Task<> BackendClientSyncBackend::remove(QString table, QList<RestFilter> filters)
{
    return m_client.rest().remove(std::move(table), std::move(filters));
}

QCoro::Task<QJsonValue> BackendClientSyncBackend::rpc(QString name, QJsonObject parameters)
{
    return m_client.rest().rpc(std::move(name), std::move(parameters));
}

QCoro::Task<> BackendClientSyncBackend::refreshSession()
{
    // A failure ends here with a log line, so the caller cannot tell it from a success and has to
    // look at the session instead.
    try {
        co_await m_client.auth().refreshSession();
    } catch (const std::exception& error) {
        // The next upload or stream attempt tries again; a dead session signs out.
        qWarning() << "sync: session refresh failed:" << error.what();
    }
}

} // namespace korvane
