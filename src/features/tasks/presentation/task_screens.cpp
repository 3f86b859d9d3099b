/*
 * Builds the route screens of the task lists. The factories pass the provider scope and the
 * navigation callback through environmentFor(), which returns the shared task view environment
 * with its hooks filled in, and then hand that environment to a new screen. The screens are
 * created without a parent, so the caller has to take them over.
 */
#include "features/tasks/presentation/task_screens.h"

#include "features/tasks/presentation/archive_screen.h"
#include "features/tasks/presentation/assigned_to_me_screen.h"
#include "features/tasks/presentation/task_list_screen.h"
#include "features/tasks/presentation/today_screen.h"
#include "features/tasks/presentation/upcoming_screen.h"

namespace korvane {

namespace {

// An empty `navigate` leaves the hooks as they are. Otherwise the location hook is replaced on
// each call, while openTask is set only when still empty, so an editor hook installed earlier wins
// over the "/task/" route.
std::shared_ptr<TaskViewEnvironment> environmentFor(ProviderScope& scope, const std::function<void(const QString&)>& navigate)
{
    auto environment = taskViewEnvironment(scope);
    if (navigate) {
        environment->navigate = navigate;
        if (!environment->openTask)
            environment->openTask = [navigate](const TaskEntry& task) { navigate(QStringLiteral("/task/") + task.id); };
    }
    return environment;
}

} // namespace

QWidget* createInboxScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate)
{
    TaskListScreen::Copy copy{QStringLiteral("Входящие"), QStringLiteral("inbox"), QStringLiteral("Во входящих пока нет задач"),
                              QStringLiteral("Нажмите Ctrl+N или кнопку «+», чтобы быстро зафиксировать новую задачу.")};
    return new TaskListScreen(environmentFor(scope, navigate), TaskListQuery{TaskListScope::Inbox, std::nullopt}, copy);
}

QWidget* createAssignedToMeScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate)
{
    return new AssignedToMeScreen(environmentFor(scope, navigate));
}

QWidget* createTodayScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate)
{
    return new TodayScreen(environmentFor(scope, navigate));
}

QWidget* createUpcomingScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate)
{
    return new UpcomingScreen(environmentFor(scope, navigate));
}

QWidget* createArchiveScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate)
{
    return new ArchiveScreen(environmentFor(scope, navigate));
}

} // namespace korvane
