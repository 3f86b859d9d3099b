#include "database/daos/task_order_key.h"

#include <tuple>

namespace korvane {

TaskOrderKey TaskOrderKey::of(const TaskEntry& task)
{
    return {task.priority,
            task.dueDate ? task.dueDate->toMSecsSinceEpoch() : kNoDue,
            task.sortOrder,
            -task.createdAt.toMSecsSinceEpoch(),
            task.id};
}

bool TaskOrderKey::operator<(const TaskOrderKey& other) const
{
    return std::tie(priority, dueMillis, sortOrder, negatedCreatedMillis, id)
        < std::tie(other.priority, other.dueMillis, other.sortOrder, other.negatedCreatedMillis, other.id);
}

// NULL sorts first in SQLite's ascending order, so undated tasks lead within a
// priority. The id last keeps equal rows from swapping between runs.
QString openTaskOrdering(const QString& prefix)
{
    return QStringLiteral("ORDER BY %1priority ASC, %1due_date ASC, %1sort_order ASC, %1created_at DESC, %1id ASC")
        .arg(prefix);
}

QString manualTaskOrdering()
{
    return QStringLiteral("ORDER BY sort_order ASC, priority ASC, due_date ASC, created_at DESC, id ASC");
}

} // namespace korvane
