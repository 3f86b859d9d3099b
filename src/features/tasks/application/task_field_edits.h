#pragma once

#include "database/value.h"
#include "features/tasks/domain/task_priority.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// The columns of a task edit: absent leaves a column as stored, present with a value
// sets it, present with NULL clears it. The title and the priority are never cleared.
struct TaskFieldEdits
{
    std::optional<QString> title{};
    std::optional<TaskPriority> priority{};
    Value<QString> note{};
    Value<QDateTime> dueDate{};
    Value<QDateTime> deadline{};
    Value<QDateTime> reminderAt{};
    Value<QDateTime> endsAt{};
    Value<QString> recurrenceRule{};
    Value<QString> projectId{};
    Value<QString> location{};
    Value<qint64> feeAmount{};
    Value<QString> feeCurrency{};

    bool operator==(const TaskFieldEdits&) const = default;
};

} // namespace korvane
