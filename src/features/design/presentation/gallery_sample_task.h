#pragma once

#include "database/tables/tasks_table.h"

#include <QDateTime>

#include <optional>

namespace korvane {

// The fixed moment the gallery's sample tasks were made: 12 May 2026, 10:00 local.
QDateTime gallerySampleMoment();

// A task row made only for display in the gallery; never stored.
TaskEntry gallerySampleTask(const QString& id, const QString& title, int priority,
                            const std::optional<QString>& note = std::nullopt,
                            const std::optional<QDateTime>& due = std::nullopt, bool completed = false);

} // namespace korvane
