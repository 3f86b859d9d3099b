/*
 * Builds the tasks schema from the header's column list and prepares companions for new tasks.
 */
#include "database/tables/tasks_table.h"

namespace korvane {

TasksTable::TasksTable()
    : Table(QStringLiteral("tasks"), QStringLiteral("TaskEntry"), QStringLiteral("TasksCompanion"), true,
            {KORVANE_TASKS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Only title is required besides the id.
TasksCompanion TasksCompanion::insert(const QString& id, const QString& title)
{
    TasksCompanion companion;
    companion.id = id;
    companion.title = title;
    return companion;
}

} // namespace korvane
