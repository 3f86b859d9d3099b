#pragma once

#include "features/tasks/domain/task_priority.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// The input of a new task, from quick add, the project event form, templates and
// onboarding. The repository trims the title and refuses it when blank.
struct TaskDraft
{
    QString title;
    std::optional<QString> note;
    std::optional<QDateTime> dueDate; // local midnight when the task has no time of day
    std::optional<QDateTime> deadline;
    std::optional<QDateTime> reminderAt;
    std::optional<QDateTime> endsAt;
    std::optional<QString> recurrenceRule;
    // Found or created by name when projectId is none; neither of the two means the inbox.
    std::optional<QString> projectName;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<QString> assigneeUserId;
    std::optional<QString> location;
    std::optional<qint64> feeAmount; // minor units (hundredths)
    std::optional<QString> feeCurrency; // blank shows as the rouble sign
    TaskPriority priority = TaskPriority::P4;
    QStringList labels; // names; missing labels are created

    bool operator==(const TaskDraft&) const = default;
};

} // namespace korvane
