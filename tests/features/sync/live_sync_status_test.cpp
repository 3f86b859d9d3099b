/*
 * Checks how a raw sync status and the number of waiting changes are reduced to one phase and an
 * upload-error flag, using small builders that stack errors onto a connection status.
 */
#include "features/sync/application/live_sync_status.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

SyncStatus status(bool connected, bool connecting = false)
{
    SyncStatus s;
    s.connected = connected;
    s.connecting = connecting;
    return s;
}

SyncStatus withDownloadError(SyncStatus s)
{
    s.downloadError = QStringLiteral("Connection refused");
    return s;
}

SyncStatus withUploadError(SyncStatus s)
{
    s.uploadError = QStringLiteral("network error");
    return s;
}

TEST(LiveSyncStatusTest, SyncedOnlyWithAConnectedStreamAndAnEmptyQueue)
{
    // The order of the checks matters. A download error means Offline while disconnected, even
    // during a retry, but Error while connected. An upload error wins over Offline and is the only
    // case that sets the flag. Waiting changes turn Synced into Uploading only when connected
    // without errors.
    const struct
    {
        const char* name;
        SyncStatus status;
        qint64 pending;
        SyncPhase phase;
        bool uploadError;
    } cases[] = {
        {"connected, nothing waits", status(true), 0, SyncPhase::Synced, false},
        {"connected, changes wait", status(true), 2, SyncPhase::Uploading, false},
        {"stream failed, retrying", withDownloadError(status(false, true)), 0, SyncPhase::Offline, false},
        {"stream failed, changes wait", withDownloadError(status(false)), 2, SyncPhase::Offline, false},
        {"upload failed while offline", withUploadError(withDownloadError(status(false))), 2, SyncPhase::Error, true},
        {"server refused while connected", withDownloadError(status(true)), 0, SyncPhase::Error, false},
        {"first connection", status(false, true), 0, SyncPhase::Connecting, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SyncState state = LiveSyncStatus::stateOf(c.status, c.pending);
        EXPECT_EQ(state.phase, c.phase);
        EXPECT_EQ(state.hasUploadError, c.uploadError);
    }
}

} // namespace
} // namespace korvane
