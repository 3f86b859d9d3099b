/*
 * Works out when each kind of alert for a task should fire, leaving kinds without a time as empty
 * entries.
 */
#include "features/notifications/domain/task_alert_plan.h"

#include "shared/util/due_time.h"

namespace korvane {

TaskAlertPlan planTaskAlerts(const std::optional<QDateTime>& deadline, std::optional<std::chrono::minutes> deadlineLead,
                             const std::optional<QDateTime>& dueDate, const std::optional<QDateTime>& reminderAt)
{
    TaskAlertPlan plan;
    plan[ReminderKind::Reminder] = reminderAt;
    plan[ReminderKind::Deadline] = deadline;
    // The lead is turned into seconds: 30 minutes before an 18:00 deadline is -1800 seconds,
    // giving 17:30.
    plan[ReminderKind::DeadlineLead] = deadline && deadlineLead
        ? std::optional<QDateTime>(deadline->addSecs(-qint64(deadlineLead->count()) * 60))
        : std::nullopt;
    plan[ReminderKind::Due] = dueDate && hasDueTime(*dueDate) ? dueDate : std::nullopt;
    return plan;
}

} // namespace korvane
