#pragma once

#include <QDebug>
#include <QString>

namespace korvane {

// P1 is the most urgent; the stored integer orders it first. P4 is the default.
enum class TaskPriority
{
    P1,
    P2,
    P3,
    P4,
};

// The stored integer of the `priority` columns (1 to 4).
int taskPriorityValue(TaskPriority priority);
// "P1" … "P4".
QString taskPriorityLabel(TaskPriority priority);
// Reads a stored integer back; anything outside 1 to 4 is P4.
TaskPriority taskPriorityFromValue(qint64 value);

// Prints "TaskPriority.p1" and so on.
QDebug operator<<(QDebug debug, TaskPriority priority);

} // namespace korvane
