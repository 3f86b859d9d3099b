/*
 * Builds the shared task actions for an editor and runs its complete and reopen steps, taking the
 * controller, selection and repository from the provider scope at each call. Completing goes
 * through those actions, while reopening calls the controller directly and handles its own
 * failure.
 */
#include "features/tasks/presentation/task_editor_actions.h"

#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_provider.h"
#include "features/tasks/presentation/widget_task_action_host.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/app_snack.h"

#include <QDebug>
#include <QWidget>

namespace korvane {

TaskActions taskEditorActions(QWidget* host, ProviderScope& scope, const QString& webAppBaseUrl)
{
    auto actionHost = std::make_shared<WidgetTaskActionHost>(host);
    TaskController& controller = *scope.read(taskControllerProvider);
    SelectedTaskIds& selection = *scope.read(selectedTaskIdsProvider);
    // Leaving the argument out lets TaskActions keep its own default for links instead of
    // receiving an empty address.
    if (webAppBaseUrl.isEmpty())
        return TaskActions(std::move(actionHost), controller, selection);
    return TaskActions(std::move(actionHost), controller, selection, webAppBaseUrl);
}

void completeFromEditor(QWidget* host, ProviderScope& scope, const QString& taskId)
{
    // A task that is no longer stored yields no value, and the call then ends without a message.
    if (const std::optional<TaskEntry> stored = scope.read(taskRepositoryProvider)->findTask(taskId))
        taskEditorActions(host, scope).completeWithUndo(*stored, true);
}

void reopenFromEditor(QWidget* host, ProviderScope& scope, const QString& taskId)
{
    try {
        scope.read(taskControllerProvider)->setCompleted(taskId, false);
    } catch (const std::exception& error) {
        qWarning() << "reopening failed:" << error.what();
        // The failure is logged even without a host; only the message needs a widget to appear on.
        if (host)
            AppSnack::show(host, TaskActions::failureText(error));
    }
}

} // namespace korvane
