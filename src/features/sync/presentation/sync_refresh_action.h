#pragma once

class QWidget;

namespace korvane {

class SyncRefresher;

// The status views' tap: refresh without force and say what happened in a snack.
void runManualSyncRefresh(QWidget* view, SyncRefresher& refresher);

} // namespace korvane
