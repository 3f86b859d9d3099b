#pragma once

#include "features/sync/domain/sync_refresh_outcome.h"
#include "features/sync/domain/sync_state.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace korvane {

class SyncControl;
class SyncConnector;

// The user's "sync now": reconnects the sync client unless that is pointless or
// was just done.
class SyncController
{
public:
    static constexpr qint64 kThrottleMs = 4000;

    struct Dependencies
    {
        SyncControl* client = nullptr;
        std::function<SyncConnector*()> connector;
        // Settings loaded and sync paused by the user.
        std::function<bool()> syncPaused;
        std::function<SyncState()> rawState;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    };

    explicit SyncController(Dependencies dependencies);

    SyncRefreshOutcome refresh(bool force = false);

private:
    Dependencies m_deps;
    std::optional<QDateTime> m_lastAttempt;
    bool m_inFlight = false;
};

} // namespace korvane
