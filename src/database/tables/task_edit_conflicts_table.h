/*
 * Declares the table that keeps edits which met a different task revision: the patch that was
 * tried, the revision it was based on and the current one. The row struct and the companion share
 * one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// task_id has no foreign key, so a conflict row stays when its task is deleted. Resolution fields
// are nullable with no default, so a new conflict starts without them.
#define KORVANE_TASK_EDIT_CONFLICTS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey().defaultsToUuid()) \
    C(QString, taskId, "task_id") \
    C(std::optional<QString>, projectId, "project_id") \
    C(std::optional<QString>, userId, "user_id") \
    C(qint64, baseRevision, "base_revision") \
    C(qint64, currentRevision, "current_revision") \
    C(QString, attemptedPatch, "attempted_patch") \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, resolvedAt, "resolved_at") \
    C(std::optional<QString>, resolution, "resolution") \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


struct TaskEditConflictEntry
{
    KORVANE_TASK_EDIT_CONFLICTS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const TaskEditConflictEntry&) const = default;
};

struct TaskEditConflictsCompanion
{
    KORVANE_TASK_EDIT_CONFLICTS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const TaskEditConflictsCompanion&) const = default;

    static TaskEditConflictsCompanion insert(const QString& taskId, qint64 baseRevision, qint64 currentRevision, const QString& attemptedPatch);
};

class TaskEditConflictsTable : public Table<TaskEditConflictEntry, TaskEditConflictsCompanion>
{
public:
    TaskEditConflictsTable();
};

} // namespace korvane
