#include "features/projects/presentation/section_drop.h"

#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/presentation/project_task_list.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/app_snack.h"

#include <QDebug>

namespace korvane {

bool acceptsSectionDrop(const std::optional<TaskEntry>& task, const ProjectListRow& header, const QString& projectId,
                        bool canEdit)
{
    return canEdit && header.interactive && task && task->projectId == projectId && task->sectionId != header.sectionId;
}

void moveTaskToSection(QWidget* host, ProviderScope& scope, const std::optional<TaskEntry>& task,
                       const std::optional<QString>& sectionId, const QString& title)
{
    if (!task || task->sectionId == sectionId)
        return;
    const QString taskId = task->id;
    const std::optional<QString> previous = task->sectionId;
    TaskController& tasks = *scope.read(taskControllerProvider);
    try {
        tasks.setSection(taskId, sectionId);
    } catch (const std::exception& error) {
        qWarning() << "moving a task failed:" << error.what();
        return;
    }
    ProviderScope* undoScope = &scope;
    AppSnack::undo(host, QStringLiteral("Задача перемещена в «") + title + QStringLiteral("»"),
                   [undoScope, taskId, previous] {
                       try {
                           undoScope->read(taskControllerProvider)->setSection(taskId, previous);
                       } catch (const std::exception& error) {
                           qWarning() << "undoing a move failed:" << error.what();
                       }
                   });
}

} // namespace korvane
