#pragma once

#include "database/value.h"

#include <QDateTime>
#include <QString>

namespace korvane {

// The optional columns of a full task edit: absent leaves a column as stored,
// present with a value sets it, present with NULL clears it.
struct TaskFieldEdits
{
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
