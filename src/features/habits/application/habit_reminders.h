#pragma once

#include "database/tables/habits_table.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

class HabitDao;
class NotificationService;

// The key a habit's daily reminder is planned under, in place of a task id.
QString habitReminderId(const QString& habitId);

// The next local wall-clock time of the reminder after `now`: today when still ahead,
// otherwise the same time on the next calendar day. None without reminder minutes.
std::optional<QDateTime> nextHabitReminderAt(const std::optional<qint64>& reminderMinutes, const QDateTime& now);

// Plans the habit's next reminder, or cancels it when the habit is archived or has none.
void scheduleHabitReminder(const HabitRow& habit, NotificationService& notifications,
                           const QDateTime& now = QDateTime::currentDateTime());

// Re-plans the reminders of every habit, archived ones included; never fails.
void syncHabitReminders(HabitDao& habits, NotificationService& notifications,
                        const QDateTime& now = QDateTime::currentDateTime());

} // namespace korvane
