/*
 * Declares the central tasks table, which check items, comments, mentions and labels refer to. One
 * column list generates the full row struct and the companion, where each field can also be
 * absent.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Deleting a project or section keeps its tasks and sets the reference to null, which is why both
// columns are optional. Nothing here ties section_id to project_id, so code that moves a task must
// keep them consistent.
#define KORVANE_TASKS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, title, "title", .length(1, 240)) \
    C(std::optional<QString>, note, "note") \
    C(std::optional<QDateTime>, dueDate, "due_date") \
    C(std::optional<QDateTime>, deadline, "deadline") \
    C(std::optional<QDateTime>, reminderAt, "reminder_at") \
    C(std::optional<QString>, recurrenceRule, "recurrence_rule") \
    C(std::optional<QString>, projectId, "project_id", .constraint(QStringLiteral("REFERENCES projects (id) ON DELETE SET NULL"))) \
    C(std::optional<QString>, sectionId, "section_id", .constraint(QStringLiteral("REFERENCES sections (id) ON DELETE SET NULL"))) \
    C(qint64, priority, "priority", .defaultsTo(qint64(4))) \
    C(bool, isCompleted, "is_completed", .booleanCheck().defaultsTo(false)) \
    C(bool, isArchived, "is_archived", .booleanCheck().defaultsTo(false)) \
    C(qint64, sortOrder, "sort_order", .defaultsTo(qint64(0))) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow()) \
    C(QDateTime, updatedAt, "updated_at", .defaultsToNow()) \
    C(std::optional<QDateTime>, completedAt, "completed_at") \
    C(std::optional<QDateTime>, deletedAt, "deleted_at") \
    C(std::optional<QString>, userId, "user_id") \
    C(std::optional<QString>, assigneeUserId, "assignee_user_id") \
    C(std::optional<QString>, location, "location") \
    C(std::optional<QDateTime>, endsAt, "ends_at") \
    C(std::optional<qint64>, feeAmount, "fee_amount") \
    C(std::optional<QString>, feeCurrency, "fee_currency") \
    C(qint64, revision, "revision", .defaultsTo(qint64(1))) \
    C(std::optional<QString>, updatedByUserId, "updated_by_user_id")


// The namespace closes after this struct because the Qt type macro below must be used at global
// scope, with the type already complete. A new field whose type stores a pointer into itself would
// break the relocatable promise made there.
struct TaskEntry
{
    KORVANE_TASKS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const TaskEntry&) const = default;
};

} // namespace korvane

// Lists of tasks insert and remove by memmove: every field is a plain value or a pointer
// to shared data.
Q_DECLARE_TYPEINFO(korvane::TaskEntry, Q_RELOCATABLE_TYPE);

namespace korvane {

struct TasksCompanion
{
    KORVANE_TASKS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    // Absent and null compare as different, since Value compares its presence flag as well.
    bool operator==(const TasksCompanion&) const = default;

    static TasksCompanion insert(const QString& id, const QString& title);
    template<typename Edit>
    TasksCompanion copyWith(Edit edit) const
    {
        // The edit works on a copy passed by reference, so this companion keeps its values. An
        // edit that takes its argument by value would change nothing in the result.
        TasksCompanion copy = *this;
        edit(copy);
        return copy;
    }
};

class TasksTable : public Table<TaskEntry, TasksCompanion>
{
public:
    TasksTable();
};

} // namespace korvane
