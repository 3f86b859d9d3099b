/*
 * Checks that planned alerts outlive the process by way of a file. Each start() builds a new
 * service on the same path with a chosen clock, and destroying a service plays the part of closing
 * the app. On loading, alerts still ahead keep waiting, recently missed ones are shown once, and
 * older ones are dropped. Separate tests cover delivery while running, unreadable files, and the
 * id that mention notifications derive from a task's due alert.
 */
#include "features/notifications/application/alert_schedule_file.h"
#include "features/notifications/domain/task_alert_id.h"
#include "support/recording_notification_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class AlertScheduleRestartTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("alerts/scheduled_alerts.json")); }

    // A fresh service as the next start builds it, at the given time.
    std::unique_ptr<test::RecordingNotificationService> start(const QDateTime& now)
    {
        auto service = std::make_unique<test::RecordingNotificationService>();
        // The clock has to be set before the file is attached, because loading compares the stored
        // times with it to decide what was missed.
        service->setNow(now);
        service->useScheduleFile(path());
        return service;
    }

    QTemporaryDir m_dir;
    const QDateTime m_evening{QDate(2026, 3, 28), QTime(20, 0)};
};

TEST_F(AlertScheduleRestartTest, AlertsSurviveARestartAndMissedOnesShowOnceWhileRecent)
{
    {
        auto first = start(m_evening);
        first->scheduleTaskReminder(std::nullopt, ReminderKind::Reminder, QStringLiteral("soon"), QStringLiteral("Позвонить"),
                                    m_evening.addSecs(30 * 60));
        first->scheduleTaskReminder(std::nullopt, ReminderKind::Due, QStringLiteral("later"), QStringLiteral("Отчёт"),
                                    m_evening.addDays(2));
        first->scheduleTaskReminder(std::nullopt, ReminderKind::Deadline, QStringLiteral("stale"), QStringLiteral("Старое"),
                                    m_evening.addSecs(60));
        first->scheduleTaskReminder(std::nullopt, ReminderKind::Due, QStringLiteral("past"), QStringLiteral("Прошлое"),
                                    m_evening.addSecs(-60)); // never kept
        first->cancelTaskReminder(QStringLiteral("stale"));
        // Of the four alerts, one was cancelled and one was already in the past when scheduled, so
        // two remain.
        ASSERT_EQ(first->pendingAlerts().size(), 2);
    } // the app closes

    struct Case { const char* name; QDateTime reopenedAt; QStringList shownAtStart; int stillWaiting; };
    // The first alert is due at 20:30. Reopened at 21:30 it is one hour late and is shown; after
    // 26 hours it is 25.5 hours late and is dropped silently. The other alert is two days away and
    // keeps waiting in each case.
    const Case cases[] = {
        {"before any alert", m_evening.addSecs(10 * 60), {}, 2},
        {"an hour after the first", m_evening.addSecs(90 * 60), {QStringLiteral("Позвонить")}, 1},
        {"more than a day after the first", m_evening.addSecs(26 * 60 * 60), {}, 1},
    };
    // Starting a service can change the file, so the bytes left by the first run are kept and
    // written back before each case.
    const QByteArray saved = [&] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(saved);
        // Closing flushes the restored bytes, so the service started next reads the complete file.
        file.close();

        auto next = start(c.reopenedAt);
        QStringList shown;
        for (const PendingAlert& alert : next->shown)
            shown << alert.title;
        EXPECT_EQ(shown, c.shownAtStart);
        EXPECT_EQ(next->pendingAlerts().size(), c.stillWaiting);
        // A shown or dropped alert is gone from the file too: a third start shows nothing.
        next->saveSchedule();
        // Saving goes through a writer that may still be busy, so the next start has to wait for
        // it or it could read the old content.
        next->scheduleWriter().waitForDone();
        auto third = start(c.reopenedAt);
        EXPECT_TRUE(third->shown.isEmpty());
        EXPECT_EQ(third->pendingAlerts(), next->pendingAlerts());
    }
}

TEST_F(AlertScheduleRestartTest, DueAlertsFireOnTimeAfterTheRestart)
{
    // The service is a temporary and is destroyed at the end of this statement. The alert must
    // therefore be in the file by then, or the next start would find nothing.
    start(m_evening)->scheduleTaskReminder(QStringLiteral("Срок сегодня в 20:30"), ReminderKind::Reminder,
                                           QStringLiteral("t1"), QStringLiteral("Позвонить"), m_evening.addSecs(30 * 60));
    auto next = start(m_evening.addSecs(60));
    // It is 20:01 here and the alert is due at 20:30, so this delivery has to stay empty. The one
    // after it falls exactly on the due time, which already counts.
    next->deliverDueAlerts();
    EXPECT_TRUE(next->shown.isEmpty());
    next->setNow(m_evening.addSecs(30 * 60));
    next->deliverDueAlerts();
    ASSERT_EQ(next->shown.size(), 1);
    EXPECT_EQ(next->shown.first().body, QStringLiteral("Срок сегодня в 20:30"));
    EXPECT_EQ(next->shown.first().payload, QStringLiteral("task:t1"));
    next.reset(); // the app closes
    // At 20:31 the alert would be just a minute late and recent enough to be shown. Nothing
    // appearing proves that delivery also removed it from the file.
    EXPECT_TRUE(start(m_evening.addSecs(31 * 60))->shown.isEmpty());
}

TEST_F(AlertScheduleRestartTest, ADamagedFileReadsAsNoAlerts)
{
    for (const QByteArray& content : {QByteArray("not json"), QByteArray("{\"alerts\": 5}"), QByteArray("[]"),
                                      QByteArray("{\"alerts\": [{\"title\": \"без id\"}]}")}) {
        QFile file(path());
        // Opening a file for writing does not create its folder, and no service has run here to
        // make the alerts directory.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        EXPECT_TRUE(AlertScheduleFile::load(path()).isEmpty()) << content.constData();
    }
}

TEST(MentionNotificationIdTest, DerivedFromTheDueAlertIdButNeverEqual)
{
    for (const char* taskId : {"task-1", "задача", "", "9f1c2d3e-0000-4000-8000-000000000001"}) {
        const QString id = QString::fromUtf8(taskId);
        const quint32 due = quint32(taskAlertId(id, ReminderKind::Due));
        // The exclusive or changes bits below the sign bit, so the result differs from the due id
        // whatever that is. The mask then clears the sign bit, which keeps the id from being
        // negative.
        EXPECT_EQ(quint32(mentionNotificationId(id)), (due ^ 0x4D454E54u) & 0x7FFFFFFFu);
        EXPECT_GE(mentionNotificationId(id), 0);
        EXPECT_NE(mentionNotificationId(id), taskAlertId(id, ReminderKind::Due));
    }
}

} // namespace
} // namespace korvane
