/*
 * Reduces the separate flags and error texts of the sync client to one phase, with the strongest
 * condition tested first.
 */
#include "features/sync/domain/sync_state.h"

#include "database/sync/sync_status.h"

namespace korvane {

SyncState SyncState::from(bool connected, bool connecting, const std::optional<QString>& downloadError, bool downloading,
                          const std::optional<QDateTime>& lastSyncedAt, const std::optional<QString>& uploadError,
                          bool uploading)
{
    SyncState state;
    // Copied in every phase, so an error or offline view can still tell when the last sync was.
    state.lastSyncedAt = lastSyncedAt;
    // Presence alone counts: an empty error text is still an error. Both flags may be set
    // together.
    if (uploadError || downloadError) {
        state.phase = SyncPhase::Error;
        state.hasUploadError = uploadError.has_value();
        state.hasDownloadError = downloadError.has_value();
    } else if (uploading) {
        state.phase = SyncPhase::Uploading;
    } else if (downloading) {
        state.phase = SyncPhase::Syncing;
    } else if (connecting) {
        state.phase = SyncPhase::Connecting;
    } else if (connected) {
        // With no error and no flag set, phase keeps its default, Offline.
        state.phase = SyncPhase::Synced;
    }
    return state;
}

SyncState SyncState::from(const SyncStatus& status)
{
    return from(status.connected, status.connecting, status.downloadError, status.downloading, status.lastSyncedAt,
                status.uploadError, status.uploading);
}

} // namespace korvane
