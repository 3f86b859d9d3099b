/*
 * Binds a window's provider scope, database and widget gate into a set of callable jobs, and runs
 * none of them itself. Services are read from the scope when a job is called, not when the set is
 * built. The jobs capture the scope, database and gate by reference, so all three must outlive the
 * returned AppRootJobs and its copies.
 */
#include "app/app_root_jobs.h"

#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/auth_session_guard.h"
#include "features/filters/application/migrate_legacy_filters.h"
#include "features/habits/application/migrate_legacy_habits.h"
#include "features/notifications/application/notification_service.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/onboarding/application/onboarding_seeder.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/auto_archive_service.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/update/application/update_check.h"
#include "features/update/application/update_providers.h"
#include "features/widgets_bridge/application/widget_action_gate.h"
#include "features/widgets_bridge/application/widget_action_handler.h"
#include "features/widgets_bridge/application/widget_bridge.h"
#include "shared/providers/provider_scope.h"
#include "shared/util/best_effort.h"

namespace korvane {

AppRootJobs appRootJobs(ProviderScope& scope, KorvaneDatabase& db, WidgetActionGate& widgetGate)
{
    AppRootJobs jobs;
    // The settings repository and the seeder live for one call only. The task repository is
    // captured by value, so the callback keeps its own handle while seeding adds tasks under the
    // ids it is given.
    jobs.seedOnboarding = [&scope, &db](const QString& userId) {
        SettingsRepository settings(db);
        const auto repository = scope.read(taskRepositoryProvider);
        OnboardingSeeder seeder(settings, db.projectDao(), [repository](const TaskDraft& draft, const QString& id) {
            repository->addTask(draft, id);
        });
        seeder.seedIfPending(userId);
    };
    jobs.rescheduleAllNotifications = [&scope] {
        // The controller is read inside the wrapped call, so a failure to obtain it is handled
        // like a failure of the sync itself.
        tryBestEffort([&scope] { return scope.read(taskControllerProvider)->syncNotifications(); });
    };
    jobs.rescheduleTaskNotificationsFor = [&scope](const QStringList& ids) {
        scope.read(taskControllerProvider)->rescheduleNotificationsFor(ids);
    };
    jobs.migrateLegacyFilters = [&db] { migrateLegacyFilters(db); };
    jobs.scheduleDailyDigest = [&scope](bool on, int hour, int minute) {
        scope.read(notificationServiceProvider)->scheduleDailyDigest(on, hour, minute);
    };
    // The argument order changes here: a job call with (2, titles, 5) becomes setDigestSnapshot(5,
    // 2, titles). Both counts are int, so the compiler would not notice them being swapped.
    jobs.setDigestSnapshot = [&scope](int overdue, const QStringList& titles, int today) {
        scope.read(notificationServiceProvider)->setDigestSnapshot(today, overdue, titles);
    };
    // The bridge and handler are made afresh for each drain, while the gate is the caller's, so
    // its state carries over between drains.
    jobs.drainWidgetActions = [&widgetGate] {
        WidgetBridge bridge;
        WidgetActionHandler(widgetGate, bridge).drainPendingWidgetActions();
    };
    jobs.migrateHabitsThenSyncReminders = [&scope, &db] {
        migrateHabitsThenSyncReminders(db, *scope.read(notificationServiceProvider));
    };
    jobs.cleanupCompletedUpdate = [] { cleanupCompletedUpdate(appVersionText()); };
    jobs.runAutoArchive = [&scope] { scope.read(autoArchiveServiceProvider)->runIfDue(); };
    jobs.refreshCalendarDay = [&scope] { scope.read(taskCalendarDayProvider)->refresh(); };
    jobs.cancelTaskReminder = [&scope](const QString& id) { scope.read(notificationServiceProvider)->cancelTaskReminder(id); };
    jobs.ensureNotificationPermissions = [&scope] { scope.read(notificationServiceProvider)->ensurePermissions(); };
    // Without a backend client (tests, previews) reading the guard fails; the job is then skipped.
    jobs.startSessionGuard = [&scope] { scope.read(authSessionGuardProvider)->start(); };
    // Reads the same provider as startSessionGuard; in a scope filled by AccountLayer::provideTo,
    // both jobs reach the one guard shared by all windows.
    jobs.restoreSessionIfNeeded = [&scope] { scope.read(authSessionGuardProvider)->restoreIfNeeded(); };
    return jobs;
}

} // namespace korvane
