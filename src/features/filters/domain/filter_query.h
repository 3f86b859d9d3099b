#pragma once

#include "features/tasks/domain/task_priority.h"

#include <QString>

#include <optional>

namespace korvane {

// The conditions of one filter line, all joined by AND. An unset condition does not
// restrict. Built by FilterQueryParser; read by FilterEvaluator.
struct FilterQuery
{
    bool today = false;           // due on today's local date
    bool overdue = false;         // due on a local date before today
    bool noDate = false;          // no due date
    bool deadlineToday = false;   // deadline on today's local date
    bool deadlineOverdue = false; // deadline on a local date before today
    bool assignedToMe = false;    // assigned to the signed-in user
    std::optional<bool> completed;          // none: open and completed tasks alike
    std::optional<TaskPriority> priority;
    std::optional<QString> project;         // project name as typed; compared ignoring case
    std::optional<QString> label;           // label name as typed; compared ignoring case
};

} // namespace korvane
