#include "features/projects/presentation/project_task_completion.h"

#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/app_snack.h"

#include <QDebug>

namespace korvane {

void completeProjectTask(QWidget* host, ProviderScope& scope, const TaskEntry& task, bool done)
{
    ProviderScope* undoScope = &scope;
    try {
        const QStringList subtasks = undoScope->read(taskControllerProvider)->setCompleted(task.id, done);
        if (!done)
            return;
        AppSnack::undo(host, QStringLiteral("Задача выполнена"), [undoScope, id = task.id, subtasks] {
            undoScope->read(taskControllerProvider)->setCompleted(id, false);
            undoScope->read(taskControllerProvider)->reopenCheckItems(subtasks);
        });
    } catch (const std::exception& error) {
        qWarning() << "completing a task failed:" << error.what();
    }
}

} // namespace korvane
