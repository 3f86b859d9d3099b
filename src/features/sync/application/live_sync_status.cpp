#include "features/sync/application/live_sync_status.h"

#include "database/sync/sync_control.h"
#include "database/sync/sync_database.h"
#include "shared/util/best_effort.h"

namespace korvane {

LiveSyncStatus::LiveSyncStatus(SyncControl* client, QObject* parent)
    : QObject(parent)
    , m_client(client)
{
    if (!client)
        return;
    m_value = client->status();
    recountPending();
    connect(client, &SyncControl::statusChanged, this, [this](const SyncStatus& status) {
        m_value = status;
        recountPending();
        Q_EMIT changed();
    });
    // A local write joins the queue without any status change of the client.
    connect(&client->database(), &SyncDatabase::tablesUpdated, this, [this] {
        const qint64 before = m_pendingUploads;
        recountPending();
        if (m_pendingUploads != before)
            Q_EMIT changed();
    });
}

SyncState LiveSyncStatus::state() const
{
    return m_value ? stateOf(*m_value, m_pendingUploads) : SyncState{};
}

SyncState LiveSyncStatus::stateOf(const SyncStatus& status, qint64 pendingUploads)
{
    SyncState state = SyncState::from(status);
    if (state.phase == SyncPhase::Error && !state.hasUploadError && !status.connected) {
        state.phase = SyncPhase::Offline;
        state.hasDownloadError = false;
    }
    if (state.phase == SyncPhase::Synced && pendingUploads > 0)
        state.phase = SyncPhase::Uploading;
    return state;
}

void LiveSyncStatus::recountPending()
{
    if (!m_client)
        return;
    tryBestEffortSync([this] { m_pendingUploads = m_client->database().pendingUploadCount(); });
}

} // namespace korvane
