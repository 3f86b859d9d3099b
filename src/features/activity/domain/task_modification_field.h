#pragma once

#include <QDebug>
#include <QString>

#include <optional>

namespace korvane {

// The task fields that a "task_modified" activity entry reports, in their fixed order.
enum class TaskModificationField
{
    Title,
    Note,
    Priority,
    DueDate,
    Deadline,
    Reminder,
    Recurrence,
    Project,
    Section,
    Labels,
    Archive,
    EndsAt,
    Location,
    Fee,
};

// The text stored in the activity payload ("due_date", "ends_at", "title" …).
QString taskModificationFieldKey(TaskModificationField field);
// The field a stored key names, or none for a key this version does not know.
std::optional<TaskModificationField> taskModificationFieldFromKey(const QString& key);

// Prints "TaskModificationField.dueDate" and so on.
QDebug operator<<(QDebug debug, TaskModificationField field);

} // namespace korvane
