/*
 * Declares the comments on tasks, with a row struct for reading and a companion for partial
 * writes, both generated from one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Deleting a task deletes its comments, and through the mentions table's own foreign key their
// mentions too. The body is declared as 1 to 4000 long, so an empty comment falls outside the
// range.
#define KORVANE_TASK_COMMENTS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, taskId, "task_id", .constraint(QStringLiteral("REFERENCES tasks (id) ON DELETE CASCADE"))) \
    C(std::optional<QString>, projectId, "project_id") \
    C(std::optional<QString>, userId, "user_id") \
    C(QString, body, "body", .length(1, 4000)) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


struct TaskCommentEntry
{
    KORVANE_TASK_COMMENTS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const TaskCommentEntry&) const = default;
};

struct TaskCommentsCompanion
{
    KORVANE_TASK_COMMENTS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const TaskCommentsCompanion&) const = default;

    static TaskCommentsCompanion insert(const QString& id, const QString& taskId, const QString& body);
};

class TaskCommentsTable : public Table<TaskCommentEntry, TaskCommentsCompanion>
{
public:
    TaskCommentsTable();
};

} // namespace korvane
