/*
 * Gives task tests a real controller over the fixture's database, while alerts go to a recorder
 * and time stands still. A test runs a command through the controller, then reads the recorder,
 * the hook count or the stored rows.
 */
#pragma once

#include "features/notifications/domain/task_alert_id.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_controller.h"
#include "features/tasks/application/task_repository_fixture.h"
#include "support/recording_notification_service.h"

#include <QFutureWatcher>
#include <QTest>

namespace korvane::test {

// A controller over the fixture's database, with a recording notification service
// and the same fixed clock everywhere.
class TaskControllerFixture : public TaskRepositoryFixture
{
protected:
    TaskControllerFixture()
    {
        setClocks(at(2026, 1, 15, 12));
    }

    // Each lambda holds its own copy of now, so time moves just when this is called again. A clock
    // left behind could take a date for past that the others take for future.
    void setClocks(const QDateTime& now)
    {
        setNow(now);
        m_notifications.setNow(now);
        m_controller.alerts().setClock([now] { return now; });
        m_repository->setClock([now] { return now; });
    }

    TaskController& controller() { return m_controller; }
    RecordingNotificationService& notifications() { return m_notifications; }
    SettingsRepository& settings() { return *m_settings; }
    // How many times the write hook ran.
    int publishes() const { return m_publishes; }

    // "kind yyyy-MM-dd HH:mm" of each alert of the task that is waiting.
    QStringList plannedFor(const QString& taskId)
    {
        QStringList planned;
        for (const ReminderKind kind : kReminderKinds) {
            if (const auto alert = m_notifications.pendingAlert(taskAlertId(taskId, kind)))
                planned << reminderKindName(kind) + QLatin1Char(' ') + alert->when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        }
        return planned;
    }

    static void waitFor(const QFuture<void>& future)
    {
        // The assertion returns from this helper alone; after a timeout of 20 seconds the calling
        // test is marked failed but goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    }

    std::shared_ptr<TaskRepository> m_repository = std::make_shared<TaskRepository>(
        db(), std::make_shared<ActivityLogRepository>(db()));

private:
    RecordingNotificationService m_notifications;
    int m_publishes = 0;
    std::shared_ptr<SettingsRepository> m_settings = std::make_shared<SettingsRepository>(db());
    // Declared last because it is built from the members above, and members are built in
    // declaration order.
    TaskController m_controller{m_repository, [this] { ++m_publishes; }, m_settings, m_notifications};
};

} // namespace korvane::test
