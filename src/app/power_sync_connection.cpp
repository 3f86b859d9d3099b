/*
 * Joins the sync client to the connector read from the provider scope, reporting start-up errors
 * through a callback.
 */
#include "app/power_sync_connection.h"

#include "database/sync/sync_control.h"
#include "features/sync/application/korvane_connector.h"
#include "features/sync/application/sync_providers.h"

namespace korvane {

PowerSyncConnection::PowerSyncConnection(SyncControl& client, ProviderScope& scope)
    : m_client(client)
    , m_scope(scope)
{
}

void PowerSyncConnection::connect(std::function<void(const QString& error)> onFailure)
{
    // Held as a member because the client receives only a reference; disconnecting does not
    // release it.
    m_connector = m_scope.read(powerSyncConnectorProvider);
    if (!m_connector) {
        onFailure(QStringLiteral("no backend for the upload connector"));
        return;
    }
    try {
        m_client.connect(*m_connector);
    } catch (const std::exception& error) {
        // Exceptions become onFailure calls, as a null connector does.
        onFailure(QString::fromUtf8(error.what()));
    }
}

void PowerSyncConnection::disconnect()
{
    m_client.disconnect();
}

} // namespace korvane
