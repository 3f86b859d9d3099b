/*
 * Builds the task_comments schema from the header's column list and prepares companions for new
 * comments.
 */
#include "database/tables/task_comments_table.h"

namespace korvane {

TaskCommentsTable::TaskCommentsTable()
    : Table(QStringLiteral("task_comments"), QStringLiteral("TaskCommentEntry"), QStringLiteral("TaskCommentsCompanion"), true,
            {KORVANE_TASK_COMMENTS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// The author is not a parameter: userId stays absent unless the caller sets it on the result.
TaskCommentsCompanion TaskCommentsCompanion::insert(const QString& id, const QString& taskId, const QString& body)
{
    TaskCommentsCompanion companion;
    companion.id = id;
    companion.taskId = taskId;
    companion.body = body;
    return companion;
}

} // namespace korvane
