#pragma once

#include <memory>

namespace korvane {

class TaskRepository;
class WidgetBridge;
class SettingsRepository;
class HabitDao;

// Publishes today's tasks and habits to the home-screen widgets. The desktop has no
// widgets: a publish request does nothing there.
class WidgetSnapshotService
{
public:
    WidgetSnapshotService(std::shared_ptr<TaskRepository> tasks, std::shared_ptr<WidgetBridge> bridge,
                          std::shared_ptr<SettingsRepository> settings, HabitDao* habits);
    // Disposes the service.
    virtual ~WidgetSnapshotService();

    // Asked for after every task and subtask write; never fails.
    virtual void queuePublish();
    // Stops a pending publish.
    void dispose();

private:
    std::shared_ptr<TaskRepository> m_tasks;
    std::shared_ptr<WidgetBridge> m_bridge;
    std::shared_ptr<SettingsRepository> m_settings;
    HabitDao* m_habits = nullptr;
};

} // namespace korvane
