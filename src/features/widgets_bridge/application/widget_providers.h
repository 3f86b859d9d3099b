#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class WidgetBridge;
class WidgetSnapshotService;

extern const Provider<std::shared_ptr<WidgetBridge>> widgetBridgeProvider;
// The snapshot publisher; its dispose() runs when the scope lets it go.
extern const Provider<std::shared_ptr<WidgetSnapshotService>> widgetSnapshotServiceProvider;

} // namespace korvane
