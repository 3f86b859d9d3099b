/*
 * Converts task priorities to and from their stored integers and to the text shown for them.
 */
#include "features/tasks/domain/task_priority.h"

namespace korvane {

int taskPriorityValue(TaskPriority priority)
{
    // The enumerators count from 0 and the stored integers from 1, so their order matters: P3 is 2
    // here and is stored as 3.
    return static_cast<int>(priority) + 1;
}

QString taskPriorityLabel(TaskPriority priority)
{
    return QStringLiteral("P") + QString::number(taskPriorityValue(priority));
}

TaskPriority taskPriorityFromValue(qint64 value)
{
    switch (value) {
    case 1:
        return TaskPriority::P1;
    case 2:
        return TaskPriority::P2;
    case 3:
        return TaskPriority::P3;
    default:
        return TaskPriority::P4;
    }
}

QDebug operator<<(QDebug debug, TaskPriority priority)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "TaskPriority.p" << taskPriorityValue(priority);
    return debug;
}

} // namespace korvane
