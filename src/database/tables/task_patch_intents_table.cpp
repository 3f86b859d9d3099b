/*
 * Builds the task_patch_intents schema from the header's column list and prepares companions for
 * new intents.
 */
#include "database/tables/task_patch_intents_table.h"

namespace korvane {

TaskPatchIntentsTable::TaskPatchIntentsTable()
    : Table(QStringLiteral("task_patch_intents"), QStringLiteral("TaskPatchIntentEntry"), QStringLiteral("TaskPatchIntentsCompanion"), false,
            {KORVANE_TASK_PATCH_INTENTS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// The id and creation time stay absent: the column defaults supply a UUID and the current time.
TaskPatchIntentsCompanion TaskPatchIntentsCompanion::insert(const QString& taskId, qint64 baseRevision, const QString& fields)
{
    TaskPatchIntentsCompanion companion;
    companion.taskId = taskId;
    companion.baseRevision = baseRevision;
    companion.fields = fields;
    return companion;
}

} // namespace korvane
