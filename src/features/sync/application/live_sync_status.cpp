#include "features/sync/application/live_sync_status.h"

#include "database/sync/sync_client.h"

namespace korvane {

LiveSyncStatus::LiveSyncStatus(SyncClient* client, QObject* parent)
    : QObject(parent)
{
    if (!client)
        return;
    m_value = client->status();
    connect(client, &SyncClient::statusChanged, this, [this](const SyncStatus& status) {
        m_value = status;
        Q_EMIT changed();
    });
}

} // namespace korvane
