#include "features/projects/presentation/section_drop.h"

#include "database/database_providers.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/presentation/project_task_list.h"
#include "shared/providers/provider_scope.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/user_write.h"

#include <QDebug>
#include <QPointer>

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
    if (!runUserWrite(host, [&] { scope.read(taskControllerProvider)->setSection(taskId, sectionId); }))
        return;
    QPointer<QWidget> window = host->window();
    AppSnack::undo(host, QStringLiteral("Задача перемещена в «") + title + QStringLiteral("»"),
                   [account = accountLifetime(scope), undoScope = &scope, window, taskId, previous] {
                       if (account)
                           runUserWrite(window, [&] { undoScope->read(taskControllerProvider)->setSection(taskId, previous); });
                   });
}

} // namespace korvane
