/*
 * Builds the task controller and the auto-archive service out of what other providers in the same
 * scope supply. Both get their task repository and settings repository from the same two
 * providers; the controller adds the write hook and notifications, the archive service the task
 * DAO.
 */
#include "features/tasks/application/task_controller_provider.h"

#include "features/notifications/application/notification_service_provider.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/auto_archive_service.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/application/task_write_hook.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<TaskController>> taskControllerProvider{
    "taskControllerProvider", [](ProviderScope& scope) {
        // The notification service is handed over as a plain reference, which the controller
        // keeps, so that service has to outlive the controller.
        return std::make_shared<TaskController>(scope.read(taskRepositoryProvider), scope.read(taskWriteHookProvider),
                                                scope.read(settingsRepositoryProvider),
                                                *scope.read(notificationServiceProvider));
    }};

const Provider<std::shared_ptr<AutoArchiveService>> autoArchiveServiceProvider{
    "autoArchiveServiceProvider", [](ProviderScope& scope) {
        return std::make_shared<AutoArchiveService>(*scope.read(taskDaoProvider), *scope.read(settingsRepositoryProvider),
                                                    scope.read(taskRepositoryProvider));
    }};

} // namespace korvane
