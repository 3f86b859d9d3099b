#pragma once

#include "database/tables/tasks_table.h"

class QWidget;

namespace korvane {

class ProviderScope;

// Ticks a task of the project page off or on; done, it offers to undo, which also
// reopens the checklist items the completion closed.
void completeProjectTask(QWidget* host, ProviderScope& scope, const TaskEntry& task, bool done);

} // namespace korvane
