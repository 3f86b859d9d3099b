#pragma once

#include "features/notifications/domain/reminder_kind.h"

#include <QDateTime>

#include <chrono>
#include <map>
#include <optional>

namespace korvane {

// Each of the four kinds, in kind order, with its alert time or none.
using TaskAlertPlan = std::map<ReminderKind, std::optional<QDateTime>>;

// reminder: the reminder time; deadline: the deadline; deadlineLead: the deadline
// minus the lead when both are given; due: the due date only when it has a time of day.
TaskAlertPlan planTaskAlerts(const std::optional<QDateTime>& deadline, std::optional<std::chrono::minutes> deadlineLead,
                             const std::optional<QDateTime>& dueDate, const std::optional<QDateTime>& reminderAt);

} // namespace korvane
