#pragma once

#include "features/navigation/domain/task_drag_payload.h"

#include <QString>

#include <optional>

namespace korvane {

// Where a task dropped on a navigation row goes: a project, or the inbox (no project).
struct TaskDropTarget
{
    std::optional<QString> projectId;

    // A task is offered only to a target it would actually move to.
    bool accepts(const DraggedTask& task) const { return task.projectId != projectId; }
};

// The inbox and project rows take tasks; every other route does not.
std::optional<TaskDropTarget> taskDropTargetFor(const QString& route);

} // namespace korvane
