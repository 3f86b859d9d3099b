/*
 * Runs the refresher's manual refresh, then shows the returned message; with a null view only the
 * snack is skipped.
 */
#include "features/sync/presentation/sync_refresh_action.h"

#include "features/sync/application/manual_sync_refresh.h"
#include "shared/widgets/app_snack.h"

namespace korvane {

void runManualSyncRefresh(QWidget* view, SyncRefresher& refresher)
{
    const QString message = runManualSyncRefresh(refresher);
    if (view)
        AppSnack::show(view, message);
}

} // namespace korvane
