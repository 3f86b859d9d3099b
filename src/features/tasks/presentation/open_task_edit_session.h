#pragma once

#include "database/tables/tasks_table.h"

#include <memory>

namespace korvane {

class ProviderScope;
class TaskEditSession;

// The editing core of a task, wired to what it follows: the stored row and labels of
// the task, the user's right to edit the task's project, and the account (nothing is
// written once it has closed). Every editor view of the task shares the one returned.
std::shared_ptr<TaskEditSession> openTaskEditSession(ProviderScope& scope, const TaskEntry& task);

} // namespace korvane
