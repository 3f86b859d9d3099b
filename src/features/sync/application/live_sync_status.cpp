/*
 * Keeps the client's last status and a count of its upload queue, and emits changed() when a
 * status arrives or the count differs. Status changes and table updates both lead to
 * recountPending(), which lets one countPending() coroutine run at a time; state() derives the
 * shown phase from both values.
 */
#include "features/sync/application/live_sync_status.h"

#include "database/sync/sync_control.h"
#include "database/sync/sync_database.h"

#include <QDebug>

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
        Q_EMIT changed();
        recountPending();
    });
    // A local write joins the queue without any status change of the client.
    connect(&client->database(), &SyncDatabase::tablesUpdated, this, &LiveSyncStatus::recountPending);
}

SyncState LiveSyncStatus::state() const
{
    return m_value ? stateOf(*m_value, m_pendingUploads) : SyncState{};
}

SyncState LiveSyncStatus::stateOf(const SyncStatus& status, qint64 pendingUploads)
{
    SyncState state = SyncState::from(status);
    // An upload error keeps the Error phase even while disconnected, since it says more than a
    // lost connection does.
    if (state.phase == SyncPhase::Error && !state.hasUploadError && !status.connected) {
        state.phase = SyncPhase::Offline;
        state.hasDownloadError = false;
    }
    // Synced with 3 queued changes becomes Uploading; Error and Offline stay whatever the count.
    if (state.phase == SyncPhase::Synced && pendingUploads > 0)
        state.phase = SyncPhase::Uploading;
    return state;
}

void LiveSyncStatus::recountPending()
{
    if (!m_client)
        return;
    // One count at a time; requests meanwhile make one more count after it.
    if (m_counting) {
        m_countAgain = true;
        return;
    }
    countPending();
}

QCoro::Task<> LiveSyncStatus::countPending()
{
    // The object can be destroyed during the await, so this local guard is tested before members
    // are touched again.
    QPointer<LiveSyncStatus> self(this);
    m_counting = true;
    do {
        // Cleared before the await, so requests arriving during the count, however many, cause one
        // more pass.
        m_countAgain = false;
        if (!m_client)
            break;
        std::optional<qint64> counted;
        try {
            counted = co_await m_client->pendingUploadCount();
        } catch (const std::exception& error) {
            // The last count stands; the next change counts again.
            qWarning() << "sync: counting the upload queue failed:" << error.what();
        }
        if (!self)
            co_return;
        if (counted && *counted != m_pendingUploads) {
            m_pendingUploads = *counted;
            Q_EMIT changed();
        }
    } while (m_countAgain);
    m_counting = false;
}

} // namespace korvane
