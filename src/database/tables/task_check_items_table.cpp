/*
 * Builds the task_check_items schema from the header's column list and prepares companions for new
 * check items.
 */
#include "database/tables/task_check_items_table.h"

namespace korvane {

TaskCheckItemsTable::TaskCheckItemsTable()
    : Table(QStringLiteral("task_check_items"), QStringLiteral("TaskCheckItemEntry"), QStringLiteral("TaskCheckItemsCompanion"), true,
            {KORVANE_TASK_CHECK_ITEMS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// projectId and userId are not filled in here; a caller that wants them sets them on the returned
// companion.
TaskCheckItemsCompanion TaskCheckItemsCompanion::insert(const QString& id, const QString& taskId, const QString& title)
{
    TaskCheckItemsCompanion companion;
    companion.id = id;
    companion.taskId = taskId;
    companion.title = title;
    return companion;
}

} // namespace korvane
