/*
 * Passes a refresh on to the sync controller and turns the outcome it returns into the message
 * text.
 */
#include "features/sync/application/manual_sync_refresh.h"

#include "features/sync/application/sync_controller.h"
#include "features/sync/domain/sync_status_texts.h"

namespace korvane {

SyncRefreshOutcome ControllerSyncRefresher::refresh()
{
    return m_controller.refresh(false);
}

QString runManualSyncRefresh(SyncRefresher& refresher)
{
    return manualSyncRefreshMessage(refresher.refresh());
}

} // namespace korvane
