/*
 * Declares the activity_log table from one column list, which expands into the row struct, the
 * companion struct and the column definitions, so the three stay in step.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Deleting a task clears task_id and keeps the log row, which propagateWrites() mirrors with its
// rule from tasks to activity_log. project_id has no reference, so it can outlive its project.
#define KORVANE_ACTIVITY_LOG_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, type, "type", .length(1, 80)) \
    C(std::optional<QString>, taskId, "task_id", .constraint(QStringLiteral("REFERENCES tasks (id) ON DELETE SET NULL"))) \
    C(std::optional<QString>, projectId, "project_id") \
    C(std::optional<QString>, userId, "user_id") \
    C(QString, payload, "payload", .length(0, 1000)) \
    C(QDateTime, createdAt, "created_at", .defaultsToNow())


struct ActivityLogEntry
{
    KORVANE_ACTIVITY_LOG_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const ActivityLogEntry&) const = default;
};

struct ActivityLogCompanion
{
    KORVANE_ACTIVITY_LOG_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const ActivityLogCompanion&) const = default;

    static ActivityLogCompanion insert(const QString& id, const QString& type, const QString& payload);
};

class ActivityLogTable : public Table<ActivityLogEntry, ActivityLogCompanion>
{
public:
    ActivityLogTable();
};

} // namespace korvane
