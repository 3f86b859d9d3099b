#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// What the sync client is doing, as one value per change.
struct SyncStatus
{
    bool connected = false;
    bool connecting = false;
    bool downloading = false;
    bool uploading = false;
    std::optional<QDateTime> lastSyncedAt;
    std::optional<QString> uploadError;
    std::optional<QString> downloadError;

    bool operator==(const SyncStatus&) const = default;
};

} // namespace korvane
