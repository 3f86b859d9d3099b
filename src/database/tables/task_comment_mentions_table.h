/*
 * Declares the table that records which user a task comment mentions, and when the mention was
 * read. The row struct and the companion are generated from one column list, which keeps their
 * fields and types in step.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// A mention is removed when either its comment or its task is deleted. The task is stored next to
// the comment, and nothing in this list checks that the comment belongs to that task, so the
// writer must pass a matching pair.
#define KORVANE_TASK_COMMENT_MENTIONS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, commentId, "comment_id", .constraint(QStringLiteral("REFERENCES task_comments (id) ON DELETE CASCADE"))) \
    C(QString, taskId, "task_id", .constraint(QStringLiteral("REFERENCES tasks (id) ON DELETE CASCADE"))) \
    C(std::optional<QString>, projectId, "project_id") \
    C(QString, mentionedUserId, "mentioned_user_id") \
    C(std::optional<QString>, mentionedByUserId, "mentioned_by_user_id") \
    C(std::optional<QString>, displayLabel, "display_label") \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, readAt, "read_at") \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


struct TaskCommentMentionEntry
{
    KORVANE_TASK_COMMENT_MENTIONS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const TaskCommentMentionEntry&) const = default;
};

struct TaskCommentMentionsCompanion
{
    KORVANE_TASK_COMMENT_MENTIONS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const TaskCommentMentionsCompanion&) const = default;

    static TaskCommentMentionsCompanion insert(const QString& id, const QString& commentId, const QString& taskId, const QString& mentionedUserId);
};

class TaskCommentMentionsTable : public Table<TaskCommentMentionEntry, TaskCommentMentionsCompanion>
{
public:
    TaskCommentMentionsTable();
};

} // namespace korvane
