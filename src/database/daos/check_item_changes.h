#pragma once

#include "database/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// The fields an edit of a check item may change. The due date is absent (kept),
// a date, or Value<QDateTime>::null() to clear it.
struct CheckItemChanges
{
    std::optional<QString> title{};
    std::optional<qint64> priority{};
    Value<QDateTime> dueDate{};
};

} // namespace korvane
