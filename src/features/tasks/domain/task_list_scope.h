#pragma once

#include <QDebug>

namespace korvane {

// Which task list a screen shows. The repository dispatches on this order.
enum class TaskListScope
{
    Inbox,
    Today,
    Upcoming,
    Project,
    All,
};

// Prints "TaskListScope.inbox" and so on.
QDebug operator<<(QDebug debug, TaskListScope scope);

} // namespace korvane
