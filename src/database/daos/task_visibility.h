#pragma once

#include "database/daos/dao_table_names.h"
#include "database/tables/tasks_table.h"

#include <QString>

// Which tasks the lists show, said twice: as an SQL condition and as a test of a
// row in memory. The two must give the same answers.
namespace korvane::task_visibility {

// "+is_archived" keeps SQLite off the is_archived index: nearly every task is
// unarchived, so that index only adds a lookup per row, while the project and
// due-date indexes narrow the inbox, project and day lists to a few rows.
inline const QString kIsVisibleOpen = QStringLiteral("is_completed = 0 AND deleted_at IS NULL AND +is_archived = 0");

inline QString visibility(bool includeCompleted)
{
    return includeCompleted ? dao_tables::kIsVisible : kIsVisibleOpen;
}

inline bool isVisible(const TaskEntry& task)
{
    return !task.deletedAt && !task.isArchived;
}

inline bool isVisibleOpen(const TaskEntry& task)
{
    return !task.isCompleted && isVisible(task);
}

} // namespace korvane::task_visibility
