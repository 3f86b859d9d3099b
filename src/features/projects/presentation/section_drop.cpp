/*
 * Checks whether a dragged task may land on a section header and hands an accepted drop to the
 * host's task actions.
 */
#include "features/projects/presentation/section_drop.h"

#include "features/tasks/application/task_actions.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_view_environment.h"

namespace korvane {

bool acceptsSectionDrop(const std::optional<TaskEntry>& task, const TaskListRow& header, const QString& projectId,
                        bool canEdit)
{
    // The section and the task are tested before they are dereferenced, so a header without a
    // section simply refuses.
    return canEdit && header.section() && task && task->projectId == projectId
        && task->sectionId != header.section()->sectionId;
}

void moveTaskToSection(QWidget* host, ProviderScope& scope, const std::optional<TaskEntry>& task,
                       const std::optional<QString>& sectionId, const QString& title)
{
    // With no task the drop does nothing.
    if (task)
        taskViewEnvironment(scope)->actionsFor(host).moveToSectionWithUndo(*task, title, sectionId);
}

} // namespace korvane
