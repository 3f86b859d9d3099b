#include "database/daos/task_order_key.h"

#include <tuple>

namespace korvane {

TaskOrderKey TaskOrderKey::of(const TaskEntry& task)
{
    return {task.priority,
            task.dueDate.has_value(),
            task.dueDate ? task.dueDate->toMSecsSinceEpoch() : 0,
            task.sortOrder,
            -task.createdAt.toMSecsSinceEpoch(),
            task.id};
}

bool TaskOrderKey::operator<(const TaskOrderKey& other) const
{
    return std::tie(priority, hasDue, dueMillis, sortOrder, negatedCreatedMillis, id)
        < std::tie(other.priority, other.hasDue, other.dueMillis, other.sortOrder, other.negatedCreatedMillis, other.id);
}

} // namespace korvane
