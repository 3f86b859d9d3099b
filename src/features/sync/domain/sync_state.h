#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

struct SyncStatus;

enum class SyncPhase { Offline, Connecting, Syncing, Uploading, Synced, Error };

// The sync client's status reduced to what the interface shows.
struct SyncState
{
    SyncPhase phase = SyncPhase::Offline;
    std::optional<QDateTime> lastSyncedAt;
    bool hasUploadError = false;
    bool hasDownloadError = false;

    // An error outranks any activity; uploading outranks downloading.
    static SyncState from(bool connected, bool connecting, const std::optional<QString>& downloadError, bool downloading,
                          const std::optional<QDateTime>& lastSyncedAt, const std::optional<QString>& uploadError,
                          bool uploading);
    static SyncState from(const SyncStatus& status);

    bool operator==(const SyncState&) const = default;
};

} // namespace korvane
