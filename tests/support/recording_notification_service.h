/*
 * Stands in for the notification service in tests: the reminder overrides write a text line to
 * calls and then hand over to the in-memory base class, while alerts that reach deliver() land in
 * shown. A test steers it from outside by moving the clock, naming a task whose alert must fail,
 * or choosing the delivery path. Both lists are public and grow until the test empties them.
 */
#pragma once

#include <stdexcept>

#include "features/notifications/application/in_memory_notification_service.h"

#include <QStringList>

namespace korvane::test {

// Keeps alerts like the desktop service, on a clock the test sets, and records
// every call and every alert shown, in order.
class RecordingNotificationService : public InMemoryNotificationService
{
public:
    RecordingNotificationService()
    {
        // Reads m_now at each call, so a later setNow() takes effect without setting the clock
        // again.
        setClock([this] { return m_now; });
    }

    void setNow(const QDateTime& now) { m_now = now; }
    // Scheduling this task's alerts throws.
    QString failToSchedule;

    void scheduleTaskReminder(const std::optional<QString>& body, ReminderKind kind, const QString& taskId,
                              const QString& title, const std::optional<QDateTime>& when) override
    {
        // Throws before anything is recorded or passed on, so a refused alert leaves no line in
        // calls.
        if (taskId == failToSchedule)
            throw std::runtime_error("the desktop refused the alert");
        calls << QStringLiteral("schedule %1 %2 %3")
                     .arg(taskId, reminderKindName(kind),
                          when ? when->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("none"));
        InMemoryNotificationService::scheduleTaskReminder(body, kind, taskId, title, when);
    }

    void cancelTaskReminder(const QString& taskId) override
    {
        calls << QStringLiteral("cancel ") + taskId;
        InMemoryNotificationService::cancelTaskReminder(taskId);
    }

    void cancelAllTaskReminders() override
    {
        calls << QStringLiteral("cancelAll");
        InMemoryNotificationService::cancelAllTaskReminders();
    }

    // Showing a mention notification for this task throws.
    QString failMentionOf;

    void showMentionNotification(const QString& body, const QString& taskId, const QString& title) override
    {
        // The emptiness check lets a mention with an empty task id through while no failure is
        // set. Mentions add no line to calls.
        if (!failMentionOf.isEmpty() && taskId == failMentionOf)
            throw std::runtime_error("the desktop refused the notification");
        InMemoryNotificationService::showMentionNotification(body, taskId, title);
    }

    // Empties calls as well, so the next check sees only what came after; shown is kept.
    QStringList takeCalls()
    {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }

    QStringList calls;
    QList<PendingAlert> shown;

protected:
    void deliver(const PendingAlert& alert) override
    {
        // Added first, so the alert is already in shown when the report goes out.
        shown << alert;
        reportDelivery(alert.id, path);
    }

public:
    // The way every alert goes.
    NotificationPath path = NotificationPath::Desktop;

private:
    QDateTime m_now = QDateTime(QDate(2026, 1, 15), QTime(12, 0));
};

} // namespace korvane::test
