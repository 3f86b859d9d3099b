/*
 * Builds the widget for each task list route from the window's environment. environmentFor() first
 * copies what the shell actions offer into that environment, so a screen can navigate without
 * knowing the shell; without actions the environment is passed on as it is. The route match is not
 * used, as these routes carry nothing the screens need.
 */
#include "features/task_views/presentation/task_screens.h"

#include "features/navigation/presentation/shell_actions.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "features/settings/application/settings_providers.h"
#include "features/task_views/presentation/archive_screen.h"
#include "features/task_views/presentation/inbox_empty_hint.h"
#include "features/task_views/presentation/assigned_to_me_screen.h"
#include "features/task_views/presentation/task_list_screen.h"
#include "features/task_views/presentation/today_screen.h"
#include "features/task_views/presentation/upcoming_screen.h"

namespace korvane {

namespace {

std::shared_ptr<const ShellActions> shellActionsOf(ProviderScope& scope)
{
    // Only the error of a provider nobody has implemented means "no shell here"; an exception of
    // another type still reaches the caller.
    try {
        return scope.read(shellActionsProvider);
    } catch (const UnimplementedError&) {
        return nullptr;
    }
}

// The window's environment, filled from its shell actions the first time a screen opens.
std::shared_ptr<TaskViewEnvironment> environmentFor(ProviderScope& scope)
{
    auto environment = taskViewEnvironment(scope);
    const auto actions = shellActionsOf(scope);
    if (!actions)
        return environment;
    if (!actions->webAppBaseUrl.isEmpty())
        environment->webAppBaseUrl = actions->webAppBaseUrl;
    // navigate is set again on each call, while an openTask already set is kept. The lambda holds
    // its own copy of navigate, not the actions; for a task with id "42" it goes to "/task/42".
    if (actions->navigate) {
        const auto navigate = actions->navigate;
        environment->navigate = navigate;
        if (!environment->openTask)
            environment->openTask = [navigate](const TaskEntry& task) { navigate(QStringLiteral("/task/") + task.id); };
    }
    return environment;
}

} // namespace

QWidget* createInboxScreen(ProviderScope& scope, const RouteMatch&)
{
    // The hint is worded once, from the bindings known at this moment; while they load or after
    // they failed, it names the default shortcuts.
    const auto bindings = scope.read(shortcutBindingsProvider);
    TaskListScreen::Copy copy{QStringLiteral("Входящие"), QStringLiteral("inbox"), QStringLiteral("Во входящих пока нет задач"),
                              inboxEmptyHint(bindings->value().hasData() ? bindings->value().value() : defaultShortcutBindings())};
    return new TaskListScreen(environmentFor(scope), TaskListQuery{TaskListScope::Inbox, std::nullopt}, copy);
}

QWidget* createAssignedToMeScreen(ProviderScope& scope, const RouteMatch&)
{
    return new AssignedToMeScreen(environmentFor(scope));
}

QWidget* createTodayScreen(ProviderScope& scope, const RouteMatch&)
{
    return new TodayScreen(environmentFor(scope));
}

QWidget* createUpcomingScreen(ProviderScope& scope, const RouteMatch&)
{
    return new UpcomingScreen(environmentFor(scope));
}

QWidget* createArchiveScreen(ProviderScope& scope, const RouteMatch&)
{
    auto* screen = new ArchiveScreen(environmentFor(scope));
    // Without a confirm action the screen keeps the one it was constructed with.
    if (const auto actions = shellActionsOf(scope); actions && actions->confirm)
        screen->confirm = actions->confirm;
    return screen;
}

} // namespace korvane
