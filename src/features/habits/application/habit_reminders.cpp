/*
 * Works out a habit's next reminder time and plans or cancels it under a key derived from the
 * habit id. One occurrence is planned at a time, so later days depend on planning again.
 */
#include "features/habits/application/habit_reminders.h"

#include "database/daos/habit_dao.h"
#include "features/notifications/application/notification_service.h"
#include "shared/util/best_effort.h"

namespace korvane {

QString habitReminderId(const QString& habitId)
{
    return QStringLiteral("habit:") + habitId;
}

std::optional<QDateTime> nextHabitReminderAt(const std::optional<qint64>& reminderMinutes, const QDateTime& now)
{
    if (!reminderMinutes)
        return std::nullopt;
    const qint64 minutes = *reminderMinutes;
    // Minutes count from midnight: 510 gives 8:30.
    const QTime time(int(minutes / 60), int(((minutes % 60) + 60) % 60));
    const QDateTime local = now.toLocalTime();
    const QDateTime today(local.date(), time);
    // Strictly later: at exactly 8:30 an 8:30 reminder moves to tomorrow.
    if (today > local)
        return today;
    // Adds a calendar day, not 24 hours, so the clock time holds across daylight saving changes.
    return QDateTime(local.date().addDays(1), time);
}

void scheduleHabitReminder(const HabitRow& habit, NotificationService& notifications, const QDateTime& now)
{
    const QString key = habitReminderId(habit.id);
    const std::optional<QDateTime> at = habit.isArchived ? std::nullopt : nextHabitReminderAt(habit.reminderMinutes, now);
    if (!at) {
        notifications.cancelTaskReminder(key);
        return;
    }
    const QString body = habit.question.isEmpty() ? QStringLiteral("Не забудьте отметить привычку") : habit.question;
    notifications.scheduleTaskReminder(body, ReminderKind::Reminder, key, habit.name, at);
}

void syncHabitReminders(HabitDao& habits, NotificationService& notifications, const QDateTime& now)
{
    tryBestEffortSync([&] {
        // Archived habits are included so that their leftover reminders get cancelled.
        for (const HabitRow& habit : habits.allHabits(true))
            scheduleHabitReminder(habit, notifications, now);
    });
}

} // namespace korvane
