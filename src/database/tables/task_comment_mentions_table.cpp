/*
 * Builds the task_comment_mentions schema from the header's column list and prepares companions
 * for new mentions.
 */
#include "database/tables/task_comment_mentions_table.h"

namespace korvane {

TaskCommentMentionsTable::TaskCommentMentionsTable()
    : Table(QStringLiteral("task_comment_mentions"), QStringLiteral("TaskCommentMentionEntry"), QStringLiteral("TaskCommentMentionsCompanion"), true,
            {KORVANE_TASK_COMMENT_MENTIONS_COLUMNS(KORVANE_COLUMN_DEF)})
{
}

// The four ids share one type, so the compiler cannot catch a wrong order. Optional columns such
// as mentionedByUserId stay absent until the caller sets them.
TaskCommentMentionsCompanion TaskCommentMentionsCompanion::insert(const QString& id, const QString& commentId, const QString& taskId, const QString& mentionedUserId)
{
    TaskCommentMentionsCompanion companion;
    companion.id = id;
    companion.commentId = commentId;
    companion.taskId = taskId;
    companion.mentionedUserId = mentionedUserId;
    return companion;
}

} // namespace korvane
