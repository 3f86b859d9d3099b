/*
 * Builds the task_edit_conflicts schema from the header's column list and prepares companions for
 * newly recorded conflicts.
 */
#include "database/tables/task_edit_conflicts_table.h"

namespace korvane {

TaskEditConflictsTable::TaskEditConflictsTable()
    : Table(QStringLiteral("task_edit_conflicts"), QStringLiteral("TaskEditConflictEntry"), QStringLiteral("TaskEditConflictsCompanion"), true,
            {KORVANE_TASK_EDIT_CONFLICTS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// Takes no id, since that column defaults to a UUID. The two revisions have the same type, so keep
// base before current; swapping them would compile.
TaskEditConflictsCompanion TaskEditConflictsCompanion::insert(const QString& taskId, qint64 baseRevision, qint64 currentRevision, const QString& attemptedPatch)
{
    TaskEditConflictsCompanion companion;
    companion.taskId = taskId;
    companion.baseRevision = baseRevision;
    companion.currentRevision = currentRevision;
    companion.attemptedPatch = attemptedPatch;
    return companion;
}

} // namespace korvane
