/*
 * Declares the link table between tasks and labels, its row struct and companion generated from
 * one column list.
 */
#pragma once

#include "database/schema/table.h"

namespace korvane {

// Deleting either the task or the label removes the link but not the other side. No column has a
// default, so a new row needs three values.
#define KORVANE_TASK_LABELS_COLUMNS(C) \
    C(QString, id, "id", .primaryKey()) \
    C(QString, taskId, "task_id", .constraint(QStringLiteral("REFERENCES tasks (id) ON DELETE CASCADE"))) \
    C(QString, labelId, "label_id", .constraint(QStringLiteral("REFERENCES labels (id) ON DELETE CASCADE")))


struct TaskLabelEntry
{
    KORVANE_TASK_LABELS_COLUMNS(KORVANE_ENTRY_FIELD)
    bool operator==(const TaskLabelEntry&) const = default;
};

struct TaskLabelsCompanion
{
    KORVANE_TASK_LABELS_COLUMNS(KORVANE_COMPANION_FIELD)
    Value<qint64> rowid;
    bool operator==(const TaskLabelsCompanion&) const = default;

    static TaskLabelsCompanion insert(const QString& id, const QString& taskId, const QString& labelId);
};

class TaskLabelsTable : public Table<TaskLabelEntry, TaskLabelsCompanion>
{
public:
    TaskLabelsTable();
};

} // namespace korvane
