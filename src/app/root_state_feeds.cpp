/*
 * Passes changes of the live queries, the sync status and Qt's application state on to
 * AppRootState. Sources with values are forwarded only while they hold data, so a loading or
 * failed query leaves the root state with what it last received. Projects and sync status are sent
 * as bare notifications. The handlers hold the root state by reference, so it must outlive the
 * context object that ends the connections.
 */
#include "app/root_state_feeds.h"

#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "features/settings/application/settings_providers.h"
#include "features/shell/application/app_root_state.h"
#include "features/shell/application/open_task_schedules.h"
#include "features/sync/application/live_sync_status.h"
#include "features/sync/application/sync_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "shared/providers/provider_scope.h"

#include <QGuiApplication>

namespace korvane {

void feedRootState(AppRootState& rootState, ProviderScope& scope, KorvaneDatabase& db, QObject* context,
                   std::vector<std::shared_ptr<QObject>>& watches)
{
    const auto settings = scope.read(appSettingsProvider);
    QObject::connect(settings.get(), &LiveQueryBase::changed, context, [&rootState, settings] {
        if (settings->value().hasData())
            rootState.onSettings(settings->value().value());
    });
    // The same lists the screens show: they follow the calendar day.
    const auto today = scope.read(todayTasksProvider);
    const auto overdue = scope.read(overdueTasksProvider);
    const auto schedules = watchOpenTaskSchedules(db);
    const auto projects = db.projectDao().watchActiveProjects();
    // The lists may already hold a value (the sidebar reads them too).
    const auto onToday = [&rootState, today] {
        if (today->value().hasData())
            rootState.onTodayTasks(today->value().value());
    };
    const auto onOverdue = [&rootState, overdue] {
        if (overdue->value().hasData())
            rootState.onOverdueTasks(overdue->value().value());
    };
    QObject::connect(today.get(), &LiveValueBase::changed, context, onToday);
    QObject::connect(overdue.get(), &LiveValueBase::changed, context, onOverdue);
    // A list that is already loaded may not signal again until its next change, so its present
    // value is pushed once by hand, after connecting.
    onToday();
    onOverdue();
    QObject::connect(schedules.get(), &LiveQueryBase::changed, context, [&rootState, schedules] {
        if (schedules->value().hasData())
            rootState.onTaskSchedules(schedules->value().value());
    });
    QObject::connect(projects.get(), &LiveQueryBase::changed, context,
                     [&rootState] { rootState.onProjectsChanged(); });
    const auto syncStatus = scope.read(syncStatusProvider);
    QObject::connect(syncStatus.get(), &LiveSyncStatus::changed, context, [&rootState] { rootState.onSyncStatus(); });
    // The projects handler captures only the root state, so without this list the local pointer to
    // that query would be dropped on return.
    watches.insert(watches.end(), {settings, today, overdue, schedules, projects, syncStatus});
}

void followAppLifecycle(AppRootState& rootState, QObject* context)
{
    // Qt's Suspended state maps to Paused; the other three keep their names or, for Active, become
    // Resumed.
    const auto onStateChanged = [&rootState](Qt::ApplicationState state) {
        switch (state) {
        case Qt::ApplicationActive:
            rootState.setLifecycleState(AppLifecycleState::Resumed);
            break;
        case Qt::ApplicationInactive:
            rootState.setLifecycleState(AppLifecycleState::Inactive);
            break;
        case Qt::ApplicationHidden:
            rootState.setLifecycleState(AppLifecycleState::Hidden);
            break;
        case Qt::ApplicationSuspended:
            rootState.setLifecycleState(AppLifecycleState::Paused);
            break;
        }
    };
    // Reports changes from here on. The state the application is in at this moment is not sent.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, context, onStateChanged);
}

} // namespace korvane
