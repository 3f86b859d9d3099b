#pragma once

#include "features/sync/domain/sync_refresh_outcome.h"

#include <QString>

namespace korvane {

// What the status views' tap does: a refresh without force.
class SyncRefresher
{
public:
    virtual ~SyncRefresher() = default;
    virtual SyncRefreshOutcome refresh() = 0;
};

class SyncController;

// The application's refresher: the one sync controller.
class ControllerSyncRefresher : public SyncRefresher
{
public:
    explicit ControllerSyncRefresher(SyncController& controller)
        : m_controller(controller)
    {
    }
    SyncRefreshOutcome refresh() override;

private:
    SyncController& m_controller;
};

// Runs the refresh and gives the message to show for its outcome.
QString runManualSyncRefresh(SyncRefresher& refresher);

} // namespace korvane
