/*
 * Writes a task's completion and, when a task was ticked off, offers an undo that carries the ids
 * of the check items closed along with it.
 */
#include "features/projects/presentation/project_task_completion.h"

#include "database/database_providers.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QPointer>

namespace korvane {

void completeProjectTask(QWidget* host, ProviderScope& scope, const TaskEntry& task, bool done)
{
    QStringList subtasks;
    // A failed write and an un-ticking both end here, so undo is offered only for a completion
    // that was stored.
    if (!runUserWrite(host, [&] { subtasks = scope.read(taskControllerProvider)->setCompleted(task.id, done); }) || !done)
        return;
    QPointer<QWidget> window = host->window();
    AppSnack::undo(host, QStringLiteral("Задача выполнена"),
                   [account = accountLifetime(scope), undoScope = &scope, window, id = task.id, subtasks] {
                       // The action may be pressed much later: the account is tested before the
                       // raw scope pointer is used, and the window is held weakly.
                       if (!account)
                           return;
                       runUserWrite(window, [&] {
                           undoScope->read(taskControllerProvider)->setCompleted(id, false);
                           undoScope->read(taskControllerProvider)->reopenCheckItems(subtasks);
                       });
                   });
}

} // namespace korvane
