/*
 * Builds the task_labels schema from the header's column list and prepares companions that link a
 * task to a label.
 */
#include "database/tables/task_labels_table.h"

namespace korvane {

// The column pair in the last argument repeats names from the list, so rename them together.
TaskLabelsTable::TaskLabelsTable()
    : Table(QStringLiteral("task_labels"), QStringLiteral("TaskLabelEntry"), QStringLiteral("TaskLabelsCompanion"), true,
            {KORVANE_TASK_LABELS_COLUMNS(KORVANE_COLUMN_DEF)},
          {{QStringLiteral("task_id"), QStringLiteral("label_id")}})
{
}

TaskLabelsCompanion TaskLabelsCompanion::insert(const QString& id, const QString& taskId, const QString& labelId)
{
    TaskLabelsCompanion companion;
    companion.id = id;
    companion.taskId = taskId;
    companion.labelId = labelId;
    return companion;
}

} // namespace korvane
