#pragma once

#include "database/value.h"

#include <QDateTime>

#include <optional>

namespace korvane {

// The due date to store when a task moves to `newDue`: a new date without a time of
// day keeps the old due time (Monday 14:30 → Wednesday becomes Wednesday 14:30).
std::optional<QDateTime> mergeRescheduledDueDate(const std::optional<QDateTime>& newDue,
                                                 const std::optional<QDateTime>& oldDue);

// The `reminder_at` update when a task moves from `oldDue` to `newDue`: absent when
// there is nothing to move, else the reminder moved by the same wall-clock amount as
// the due date, so "one hour before" and "the evening before at 20:00" survive a move
// across a daylight-saving change.
Value<QDateTime> shiftedReminderForReschedule(const std::optional<QDateTime>& newDue,
                                              const std::optional<QDateTime>& oldDue,
                                              const std::optional<QDateTime>& reminder);

} // namespace korvane
