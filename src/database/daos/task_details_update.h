#pragma once

#include "database/value.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace korvane {

// The columns a full or single-field edit of a task may set. `title` and `priority`
// left as none keep the column; every other field is absent by default, and a
// present NULL clears the column.
struct TaskDetailsUpdate
{
    std::optional<QString> title{};
    std::optional<qint64> priority{}; // the stored priority, 1 (highest) to 4
    Value<QString> note{};
    Value<QDateTime> dueDate{};
    Value<QDateTime> deadline{};
    Value<QDateTime> reminderAt{};
    Value<QDateTime> endsAt{};
    Value<QString> recurrenceRule{};
    Value<QString> projectId{};
    Value<QString> sectionId{};
    Value<QString> location{};
    Value<qint64> feeAmount{};
    Value<QString> feeCurrency{};

    bool operator==(const TaskDetailsUpdate&) const = default;
};

} // namespace korvane
