/*
 * Checks how HabitController stores habits and day marks and keeps their reminders in step, using
 * a provider scope with a recording notification service in place of the usual one. Writes go
 * through the controller, and results are read back through the DAO, the providers or the recorded
 * alerts. Two further tests cover the pieces beneath it: the computation of the next reminder
 * time, and the sync that plans reminders for all stored habits.
 */
#include "database/daos/habit_dao.h"
#include "features/habits/application/habit_controller.h"
#include "features/habits/application/habit_providers.h"
#include "features/habits/application/habit_reminders.h"
#include "features/notifications/application/notification_service_provider.h"
#include "shared/util/user_facing_error.h"
#include "support/provider_fixture.h"
#include "support/recording_notification_service.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvane;
using namespace korvane::test;

namespace {

class HabitControllerTest : public ProviderFixture
{
protected:
    // The override comes before any test reads the controller, so that the controller gets the
    // recorder. The cast gives the provider the interface pointer type it holds.
    HabitControllerTest() { scope().overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&m_alerts)); }

    HabitController& controller() { return *scope().read(habitControllerProvider); }

    HabitDraft draft(const QString& name, std::optional<qint64> reminder = std::nullopt)
    {
        HabitDraft d;
        d.name = name;
        d.reminderMinutes = reminder;
        return d;
    }

    RecordingNotificationService m_alerts;
};

TEST_F(HabitControllerTest, TogglingAndValuesWriteOrClearTheDay)
{
    const QString id = controller().createHabit(draft("  Зарядка  "));
    EXPECT_EQ(db().habitDao().findHabit(id)->name, "Зарядка");
    const QDateTime day(QDate(2024, 5, 2), QTime(15, 0));

    // The last argument is the day's current value: zero writes 1.0 and returns true, anything
    // else seen here clears the day and returns false. The time of day is dropped; 2 May 2024 at
    // 15:00 becomes the key 2024 * 10000 + 5 * 100 + 2 = 20240502.
    EXPECT_TRUE(controller().toggleMark(day, id, 0.0));
    auto marks = habitMarksForProvider.watch(scope(), id);
    EXPECT_EQ(valueOf(marks), (HabitValues{{20240502, 1.0}}));
    EXPECT_FALSE(controller().toggleMark(day, id, 2.5));
    EXPECT_TRUE(valueOf(marks).isEmpty());

    controller().setValue(day, id, 3.0);
    EXPECT_EQ(valueOf(marks), (HabitValues{{20240502, 3.0}}));
    // A negative value removes the mark instead of being stored or refused.
    controller().setValue(day, id, -1.0);
    EXPECT_TRUE(valueOf(marks).isEmpty());
    EXPECT_EQ(valueOf(scope().read(habitMarksProvider)).value(id), HabitValues{});
}

TEST_F(HabitControllerTest, RefusesBadNamesAndValuesWithoutWriting)
{
    EXPECT_THROW(controller().createHabit(draft("   ")), UserFacingError);
    // 201 characters are one too many; the creation below shows that 200 are still accepted.
    EXPECT_THROW(controller().createHabit(draft(QString(201, QLatin1Char('x')))), UserFacingError);
    EXPECT_TRUE(db().habitDao().allHabits(true).isEmpty());

    const QString id = controller().createHabit(draft(QString(200, QLatin1Char('x'))));
    const QDateTime day(QDate(2024, 5, 2), QTime(9, 0));
    // NaN and infinity are not usable numbers, while 1e12 is finite and fails for its size.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12}) {
        try {
            controller().setValue(day, id, bad);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // values run.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const UserFacingError& error) {
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
    EXPECT_TRUE(valueOf(habitMarksForProvider.watch(scope(), id)).isEmpty());
}

TEST_F(HabitControllerTest, RemindersFollowArchiveAndDelete)
{
    // 23 * 60 + 59 = 1439, the last minute of a day that a reminder can name.
    const QString id = controller().createHabit(draft("Вода", 23 * 60 + 59));
    const QString key = habitReminderId(id);
    EXPECT_EQ(key, "habit:" + id);
    ASSERT_EQ(m_alerts.pendingAlerts().size(), 1);
    // The draft has no question of its own, so the alert falls back to the general text.
    EXPECT_EQ(m_alerts.pendingAlerts().first().body, "Не забудьте отметить привычку");
    EXPECT_EQ(m_alerts.pendingAlerts().first().title, "Вода");

    controller().setArchived(id, true);
    EXPECT_TRUE(m_alerts.pendingAlerts().isEmpty());
    const QList<HabitRow> archived = valueOf(scope().read(archivedHabitsProvider));
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived.first().id, id);
    EXPECT_TRUE(valueOf(scope().read(habitsProvider)).isEmpty());

    // Restoring must plan the reminder again from the stored minutes, as archiving cancelled it.
    controller().setArchived(id, false);
    EXPECT_EQ(m_alerts.pendingAlerts().size(), 1);
    controller().deleteHabit(id);
    EXPECT_TRUE(m_alerts.pendingAlerts().isEmpty());
    EXPECT_FALSE(valueOf(habitByIdProvider.watch(scope(), id)).has_value());
}

// 540 minutes are 09:00. At 08:59 the reminder is due the same day, but at exactly 09:00 it moves
// to the next, so it cannot fire twice. The two later cases expect 09:00 on the clock across a
// time change, where adding 24 hours would miss by one; they test this only in a time zone with
// such changes.
TEST(HabitReminderTimeTest, NextOccurrenceIsTodayOrTheNextCalendarDay)
{
    struct Case
    {
        QDateTime now;
        QDateTime expected;
    };
    const QTime nine(9, 0);
    // Europe/Berlin: 31 March 2024 has 23 hours, 27 October 25.
    const QList<Case> cases{
        {QDateTime(QDate(2024, 5, 2), QTime(8, 59)), QDateTime(QDate(2024, 5, 2), nine)},
        {QDateTime(QDate(2024, 5, 2), nine), QDateTime(QDate(2024, 5, 3), nine)},
        {QDateTime(QDate(2024, 3, 30), QTime(10, 0)), QDateTime(QDate(2024, 3, 31), nine)},
        {QDateTime(QDate(2024, 10, 26), QTime(23, 0)), QDateTime(QDate(2024, 10, 27), nine)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextHabitReminderAt(540, c.now), c.expected) << c.now.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(nextHabitReminderAt(std::nullopt, cases.first().now));
}

TEST_F(HabitControllerTest, SyncPlansOnlyLiveHabitsWithReminders)
{
    const QString withReminder = controller().createHabit(draft("Чтение", 20 * 60));
    const QString without = controller().createHabit(draft("Сон"));
    HabitDraft question = draft("Шаги", 21 * 60);
    question.question = QStringLiteral("Прошли 10 000 шагов?");
    const QString archived = controller().createHabit(question);
    // Archives through the DAO, past the controller, so the reminder planned at creation is still
    // pending and the sync itself has to cancel it.
    db().habitDao().setArchived(archived, true);
    // Drops the calls recorded while creating the habits, leaving only those of the sync.
    m_alerts.takeCalls();

    const QDateTime morning(QDate(2024, 5, 2), QTime(7, 0));
    m_alerts.setNow(morning);
    syncHabitReminders(db().habitDao(), m_alerts, morning);
    const QStringList calls = m_alerts.takeCalls();
    EXPECT_TRUE(calls.contains("schedule habit:" + withReminder + " reminder 2024-05-02 20:00")) << calls.join('\n').toStdString();
    // A habit without a reminder is cancelled too, not skipped, which clears anything left from an
    // earlier setting.
    EXPECT_TRUE(calls.contains("cancel habit:" + without));
    EXPECT_TRUE(calls.contains("cancel habit:" + archived));
}

} // namespace
