/*
 * Checks the rules for pending task alerts against a recording service whose clock is set by hand.
 * Each test fixes the time with setNow, schedules or cancels through the service, then reads back
 * what is still pending or already shown. Nothing waits on real time: an alert fires when the test
 * moves the clock and calls deliverDueAlerts.
 */
#include "features/notifications/domain/task_alert_id.h"
#include "support/recording_notification_service.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(InMemoryNotificationServiceTest, KeepsOneAlertPerTaskAndKindAndNoneInThePast)
{
    test::RecordingNotificationService service;
    const QDateTime now(QDate(2026, 1, 15), QTime(12, 0));
    service.setNow(now);
    const int reminderId = taskAlertId(QStringLiteral("t1"), ReminderKind::Reminder);

    // A time equal to the clock is still accepted, so only strictly earlier times count as past.
    // With no body given, the service supplies a default text that depends on the kind.
    service.scheduleTaskReminder(std::nullopt, ReminderKind::Reminder, QStringLiteral("t1"), QStringLiteral("Задача"), now);
    ASSERT_TRUE(service.pendingAlert(reminderId));
    EXPECT_EQ(service.pendingAlert(reminderId)->body, QStringLiteral("Напоминание о задаче"));

    // A new time replaces the alert; a time in the past only cancels it.
    service.scheduleTaskReminder(QStringLiteral("Срок завтра"), ReminderKind::Reminder, QStringLiteral("t1"),
                                 QStringLiteral("Задача"), now.addSecs(60));
    // Both calls used task t1 and the same kind, so the second took over the first one's slot.
    EXPECT_EQ(service.pendingAlerts().size(), 1);
    service.scheduleTaskReminder(std::nullopt, ReminderKind::Reminder, QStringLiteral("t1"), QStringLiteral("Задача"),
                                 now.addSecs(-1));
    EXPECT_TRUE(service.pendingAlerts().isEmpty());

    // Gives t1 one alert per kind, so the cancel below must clear them all, while t2's alert has
    // to survive it.
    for (const ReminderKind kind : kReminderKinds)
        service.scheduleTaskReminder(std::nullopt, kind, QStringLiteral("t1"), QStringLiteral("Задача"), now.addDays(1));
    service.scheduleTaskReminder(std::nullopt, ReminderKind::Due, QStringLiteral("t2"), QStringLiteral("Другая"), now.addDays(1));
    service.cancelTaskReminder(QStringLiteral("t1"));
    ASSERT_EQ(service.pendingAlerts().size(), 1);
    EXPECT_EQ(service.pendingAlerts().first().payload, QStringLiteral("task:t2"));
    // The default body for Due differs from the Reminder text checked earlier.
    EXPECT_EQ(service.pendingAlerts().first().body, QStringLiteral("Пора заняться задачей"));
    service.cancelAllTaskReminders();
    EXPECT_TRUE(service.pendingAlerts().isEmpty());
}

TEST(InMemoryNotificationServiceTest, TestNotificationShowsAtOnceAndTheSelfTestInTenSeconds)
{
    test::RecordingNotificationService service;
    const QDateTime now(QDate(2026, 1, 15), QTime(12, 0));
    service.setNow(now);
    EXPECT_TRUE(service.ensurePermissions());
    EXPECT_TRUE(service.canScheduleExact());

    service.showTestNotification();
    ASSERT_EQ(service.shown.size(), 1);
    EXPECT_EQ(service.shown.first().id, NotificationService::kTestNotificationId);
    EXPECT_EQ(service.shown.first().title, QStringLiteral("Уведомления включены"));
    EXPECT_EQ(service.shown.first().body, QStringLiteral("Так выглядит напоминание о задаче."));

    // Only schedules the alert; the shown list grows once the clock has moved and due alerts are
    // delivered.
    EXPECT_EQ(service.scheduleSelfTest(), SelfTestOutcome::Exact);
    const auto selfTest = service.pendingAlert(NotificationService::kSelfTestId);
    ASSERT_TRUE(selfTest);
    EXPECT_EQ(selfTest->when, now.addSecs(10));
    EXPECT_EQ(selfTest->title, QStringLiteral("Проверка напоминаний"));
    EXPECT_EQ(selfTest->payload, QStringLiteral("self-test"));
    // The clock lands exactly on the alert's time, which already counts as due. The second shown
    // entry joins the test notification from above.
    service.setNow(now.addSecs(10));
    service.deliverDueAlerts();
    EXPECT_EQ(service.shown.size(), 2);
}

} // namespace
} // namespace korvane
