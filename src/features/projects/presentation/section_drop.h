#pragma once

#include "database/tables/tasks_table.h"

#include <QString>

#include <optional>

class QWidget;

namespace korvane {

class ProviderScope;
struct TaskListRow;

// Whether a task dragged over a section's header may drop there: a task of this
// project, into another section, and only for someone who may edit it.
bool acceptsSectionDrop(const std::optional<TaskEntry>& task, const TaskListRow& header, const QString& projectId,
                        bool canEdit);

// Moves a dropped task into the section (none: out of every section) through the
// window's task actions, which offer to undo it; `title` names the section.
void moveTaskToSection(QWidget* host, ProviderScope& scope, const std::optional<TaskEntry>& task,
                       const std::optional<QString>& sectionId, const QString& title);

} // namespace korvane
