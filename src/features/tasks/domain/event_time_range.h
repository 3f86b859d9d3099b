#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// An event's time as the task row shows it: "09:00 - 10:30" with an end after the
// start, "09:00" for a timed start alone, none for an all-day event.
std::optional<QString> formatTimeRange(const QDateTime& start, const std::optional<QDateTime>& end);

} // namespace korvane
