/*
 * Prints a task list scope for debug output by mapping it to a lower-case name.
 */
#include "features/tasks/domain/task_list_scope.h"

namespace korvane {

namespace {

const char* scopeName(TaskListScope scope)
{
    switch (scope) {
    case TaskListScope::Inbox:
        return "inbox";
    case TaskListScope::Today:
        return "today";
    case TaskListScope::Upcoming:
        return "upcoming";
    case TaskListScope::Project:
        return "project";
    case TaskListScope::All:
        return "all";
    }
    // Reached by an integer cast to the enum that matches no case.
    return "unknown";
}

} // namespace

QDebug operator<<(QDebug debug, TaskListScope scope)
{
    // Gives the caller's stream its own quoting and spacing back on return.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "TaskListScope." << scopeName(scope);
    return debug;
}

} // namespace korvane
