/*
 * Checks the daily summary from its wording up to the channel that carries requests to the
 * desktop. The scheduler holds the chosen time and the latest counts, and deliverIfDue() compares
 * the plan with a clock that the test moves by assigning a field. A delivery shows one
 * notification and plans the following day. The channel fixture repeats this with a host in
 * between, so calls on the notification service end up in the same scheduler.
 */
#include "features/notifications/application/daily_digest_scheduler.h"
#include "features/notifications/application/desktop_system_host.h"
#include "features/notifications/application/system_channel.h"
#include "shared/util/method_channel.h"
#include "shared/util/method_channel_errors.h"
#include "features/notifications/domain/daily_digest_text.h"
#include "support/recording_notification_service.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(DailyDigestTextTest, CountsAndTitles)
{
    // The rows cover the Russian plural forms, where the last digits decide: 1 задача, 3 and 22
    // задачи, but 11 задач. They also show that the overdue part is left out at zero and that a
    // fourth title is cut.
    const struct
    {
        int overdue;
        QStringList titles;
        int today;
        const char* body;
    } cases[] = {
        {0, {}, 0, "На сегодня задач нет."},
        {0, {"Купить хлеб"}, 1, "Сегодня: 1 задача.\nКупить хлеб"},
        {2, {"Отчёт", "Позвонить", "Купить", "Лишняя"}, 3, "Сегодня: 3 задачи, просрочено: 2.\nОтчёт, Позвонить, Купить"},
        {1, {}, 11, "Сегодня: 11 задач, просрочено: 1."},
        {0, {}, 22, "Сегодня: 22 задачи."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const DailyDigestText text = dailyDigestText(c.overdue, c.titles, c.today);
        EXPECT_EQ(text.title, QStringLiteral("Сводка на сегодня"));
        EXPECT_EQ(text.body, QString::fromUtf8(c.body));
    }
}

class DailyDigestSchedulerTest : public testing::Test
{
protected:
    DailyDigestSchedulerTest()
    {
        // The clock reads the field at each call, so assigning now is enough to move time. Setting
        // it in the body also means that now is already initialised, although it is declared after
        // the scheduler.
        scheduler.setClock([this] { return now; });
    }

    QDateTime at(int day, int hour, int minute = 0) const { return QDateTime(QDate(2026, 3, day), QTime(hour, minute)); }

    test::RecordingNotificationService notifications;
    // Takes the service above by reference, so it has to be declared after it and is destroyed
    // before it.
    DailyDigestScheduler scheduler{notifications};
    QDateTime now = at(10, 7);
};

TEST_F(DailyDigestSchedulerTest, ShowsOnceADayAtTheChosenTimeWithTheLatestCounts)
{
    scheduler.setSchedule(true, 8, 0);
    // It is 07:00, so eight o'clock is still ahead and the first summary falls on the same day.
    EXPECT_EQ(scheduler.nextDigestAt(), at(10, 8));
    scheduler.setCounts(1, {"Отчёт"}, 2);
    now = at(10, 7, 59);
    scheduler.deliverIfDue();
    EXPECT_TRUE(notifications.shown.isEmpty());

    // The exact minute counts as due, while one minute earlier did not.
    now = at(10, 8);
    scheduler.deliverIfDue();
    ASSERT_EQ(notifications.shown.size(), 1);
    EXPECT_EQ(notifications.shown.first().id, NotificationService::kDailyDigestId);
    EXPECT_EQ(notifications.shown.first().body, QStringLiteral("Сегодня: 2 задачи, просрочено: 1.\nОтчёт"));
    // Delivery moves the plan to the next day, and that is what keeps a second check at the same
    // time silent.
    EXPECT_EQ(scheduler.nextDigestAt(), at(11, 8));
    scheduler.deliverIfDue(); // the same day again: nothing
    EXPECT_EQ(notifications.shown.size(), 1);
}

TEST_F(DailyDigestSchedulerTest, APassedTimeWaitsForTomorrowAndOffPlansNothing)
{
    // At 21:00 the chosen 08:30 has already passed, so the plan starts with the next day instead
    // of showing a late summary.
    now = at(28, 21);
    scheduler.setSchedule(true, 8, 30);
    // A calendar day later, also across the change to summer time on 29 March.
    EXPECT_EQ(scheduler.nextDigestAt(), at(29, 8, 30));
    scheduler.setSchedule(false, 8, 30);
    // An invalid date and time is how the scheduler reports that nothing is planned.
    EXPECT_FALSE(scheduler.nextDigestAt().isValid());
    now = at(29, 9);
    scheduler.deliverIfDue();
    EXPECT_TRUE(notifications.shown.isEmpty());
}

// What the root state sends reaches the desktop's scheduler through the system
// channel, the way start-up plugs them together.
class DesktopDigestHostTest : public DailyDigestSchedulerTest
{
protected:
    DesktopDigestHostTest()
    {
        // The two callbacks are stubs, as the digest calls need neither of them.
        auto host = std::make_shared<DesktopSystemHost>([](const QString&, const QStringList&) { return false; },
                                                        [](const QString&) { return QString(); });
        // The scheduler is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing. An ordinary one would delete a member.
        host->setDailyDigest(std::shared_ptr<DailyDigestScheduler>(&scheduler, [](DailyDigestScheduler*) {}));
        scheduler.setGate([this] { return notificationsOn; });
        systemChannel().setHost(host);
    }
    // The channel outlives the fixture. Taking the host out here, before the base class destroys
    // the scheduler, keeps later calls from reaching a dead object.
    ~DesktopDigestHostTest() override { systemChannel().setHost(nullptr); }

    bool notificationsOn = true;
};

TEST_F(DesktopDigestHostTest, TheChannelCallsScheduleAndFillTheSummaryAndNotificationsOffSilenceIt)
{
    notifications.scheduleDailyDigest(true, 8, 15);
    // The order differs from setCounts: here today's count comes first and the overdue count
    // second, as the text expected below confirms.
    notifications.setDigestSnapshot(2, 1, {QStringLiteral("Отчёт"), QStringLiteral("Купить")});
    EXPECT_EQ(scheduler.nextDigestAt(), at(10, 8, 15));

    now = at(10, 8, 15);
    scheduler.deliverIfDue();
    ASSERT_EQ(notifications.shown.size(), 1);
    EXPECT_EQ(notifications.shown.first().id, NotificationService::kDailyDigestId);
    EXPECT_EQ(notifications.shown.first().title, QStringLiteral("Сводка на сегодня"));
    EXPECT_EQ(notifications.shown.first().body, QStringLiteral("Сегодня: 2 задачи, просрочено: 1.\nОтчёт, Купить"));

    // Notifications off: the next day's summary is skipped, and the one after is
    // still planned.
    notificationsOn = false;
    // The gate is asked at delivery time. A closed gate suppresses the notification but the day
    // still counts as handled, so the plan moves on to the 12th.
    now = at(11, 8, 15);
    scheduler.deliverIfDue();
    EXPECT_EQ(notifications.shown.size(), 1);
    EXPECT_EQ(scheduler.nextDigestAt(), at(12, 8, 15));

    notifications.scheduleDailyDigest(false, 8, 15);
    EXPECT_FALSE(scheduler.nextDigestAt().isValid());
}

TEST(DesktopSystemHostDigestTest, WithoutASchedulerTheDigestMethodsAreMissing)
{
    // No scheduler is attached to this host, which is the one difference that matters from the
    // fixture above.
    DesktopSystemHost host([](const QString&, const QStringList&) { return false; }, [](const QString&) { return QString(); });
    MethodChannel channel(QStringLiteral("app.korvane/system"));
    // The host lives on the stack, hence the empty deleter. It is declared before the channel, so
    // it outlives the channel's pointer to it.
    channel.setHost(std::shared_ptr<MethodChannelHost>(&host, [](MethodChannelHost*) {}));
    // The digest methods must be reported as missing, just as if the host didn't have them, and
    // not be accepted without any effect.
    EXPECT_THROW(channel.invoke(QStringLiteral("scheduleDailyDigest"), {{QStringLiteral("enabled"), true}}),
                 MissingChannelImplementation);
    EXPECT_THROW(channel.invoke(QStringLiteral("setDigestSnapshot")), MissingChannelImplementation);
}

} // namespace
} // namespace korvane
