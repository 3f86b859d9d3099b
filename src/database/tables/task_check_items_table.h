/*
 * Declares the check items that belong to a task, each with its own due date, priority and
 * completion flag. The row struct and the companion are both generated from the one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Only task_id is a foreign key, so deleting a task removes its items, while deleting a project
// leaves project_id here as it was. Title length (1 to 240) and default priority (4) equal those
// in the tasks list; a change to one list does not reach the other.
#define KORVANE_TASK_CHECK_ITEMS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, taskId, "task_id", .constraint(QStringLiteral("REFERENCES tasks (id) ON DELETE CASCADE"))) \
    C(std::optional<QString>, projectId, "project_id") \
    C(std::optional<QString>, userId, "user_id") \
    C(QString, title, "title", .length(1, 240)) \
    C(std::optional<QDateTime>, dueDate, "due_date") \
    C(qint64, priority, "priority", .defaultsTo(qint64(4))) \
    C(bool, isCompleted, "is_completed", .booleanCheck().defaultsTo(false)) \
    C(qint64, sortOrder, "sort_order", .defaultsTo(qint64(0))) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, deletedAt, "deleted_at")


struct TaskCheckItemEntry
{
    KORVANE_TASK_CHECK_ITEMS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const TaskCheckItemEntry&) const = default;
};

struct TaskCheckItemsCompanion
{
    KORVANE_TASK_CHECK_ITEMS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const TaskCheckItemsCompanion&) const = default;

    static TaskCheckItemsCompanion insert(const QString& id, const QString& taskId, const QString& title);
};

class TaskCheckItemsTable : public Table<TaskCheckItemEntry, TaskCheckItemsCompanion>
{
public:
    TaskCheckItemsTable();
};

} // namespace korvane
