/*
 * Declares the table of field changes noted against a task and the revision they started from,
 * with row struct and companion built from one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// task_id is a plain string without a foreign key, so deleting a task does not remove its intents.
#define KORVANE_TASK_PATCH_INTENTS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey().defaultsToUuid()) \
    C(QString, taskId, "task_id") \
    C(qint64, baseRevision, "base_revision") \
    C(QString, fields, "fields") \
    C(QDateTime, createdAt, "created_at", .defaultsToNow())


struct TaskPatchIntentEntry
{
    KORVANE_TASK_PATCH_INTENTS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const TaskPatchIntentEntry&) const = default;
};

struct TaskPatchIntentsCompanion
{
    KORVANE_TASK_PATCH_INTENTS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const TaskPatchIntentsCompanion&) const = default;

    static TaskPatchIntentsCompanion insert(const QString& taskId, qint64 baseRevision, const QString& fields);
};

class TaskPatchIntentsTable : public Table<TaskPatchIntentEntry, TaskPatchIntentsCompanion>
{
public:
    TaskPatchIntentsTable();
};

} // namespace korvane
