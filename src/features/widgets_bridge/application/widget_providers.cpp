/*
 * Defines how a scope builds the widget bridge and the snapshot service, whose factory reads its
 * dependencies from the scope instead of making them.
 */
#include "features/widgets_bridge/application/widget_providers.h"

#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/widgets_bridge/application/widget_bridge.h"
#include "features/widgets_bridge/application/widget_snapshot_service.h"
#include "database/database_providers.h"

namespace korvane {

// Uses the base class, whose queue is nullopt.
const Provider<std::shared_ptr<WidgetBridge>> widgetBridgeProvider{
    "widgetBridgeProvider", [](ProviderScope&) { return std::make_shared<WidgetBridge>(); }};

const Provider<std::shared_ptr<WidgetSnapshotService>> widgetSnapshotServiceProvider{
    "widgetSnapshotServiceProvider", [](ProviderScope& scope) {
        // The habit DAO goes in as a raw pointer, unlike the shared others, so it must stay valid
        // while the service uses it.
        return std::make_shared<WidgetSnapshotService>(scope.read(taskRepositoryProvider), scope.read(widgetBridgeProvider),
                                                       scope.read(settingsRepositoryProvider), scope.read(habitDaoProvider));
    }};

} // namespace korvane
