#pragma once

#include "database/tables/tasks_table.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// What a quick edit of an existing task returns.
struct QuickEditResult
{
    QString title; // the title now stored, or the one meant when the task is gone
    std::optional<TaskEntry> task; // re-read after the edit; none when the task no longer exists
    QStringList changes; // Russian words naming what changed; empty when only the title was touched

    bool operator==(const QuickEditResult&) const = default;
};

} // namespace korvane
