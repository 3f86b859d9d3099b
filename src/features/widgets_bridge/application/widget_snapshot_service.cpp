/*
 * Holds the task repository, bridge and settings by shared ownership and the habit DAO by a raw
 * pointer it does not own. No data flows through them here, as queuePublish() and dispose() have
 * empty bodies.
 */
#include "features/widgets_bridge/application/widget_snapshot_service.h"

#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_repository.h"
#include "features/widgets_bridge/application/widget_bridge.h"

namespace korvane {

WidgetSnapshotService::WidgetSnapshotService(std::shared_ptr<TaskRepository> tasks, std::shared_ptr<WidgetBridge> bridge,
                                             std::shared_ptr<SettingsRepository> settings, HabitDao* habits)
    : m_tasks(std::move(tasks))
    , m_bridge(std::move(bridge))
    , m_settings(std::move(settings))
    , m_habits(habits)
{
}

WidgetSnapshotService::~WidgetSnapshotService()
{
    dispose();
}

void WidgetSnapshotService::queuePublish()
{
}

void WidgetSnapshotService::dispose()
{
}

} // namespace korvane
