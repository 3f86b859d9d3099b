/*
 * Runs the full app with its side jobs on and checks that the daily digest's setting and task
 * counts travel from the database to the system method channel. The fixture puts a recording host
 * behind the channel before the app exists. The test then stores tasks, calls start(), changes
 * settings and waits until the host holds the expected arguments. No digest code is called
 * directly, so a broken link in the app's own wiring shows up as a wait that runs out.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/task_dao.h"
#include "features/auth/application/current_user.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/notifications/application/system_channel.h"
#include "features/settings/application/settings_repository.h"
#include "features/shell/application/sync_connection.h"
#include "support/quiet_sync_connection.h"
#include "database/database_providers.h"
#include "shared/util/local_date_time.h"
#include "shared/util/method_channel.h"
#include "support/database_fixture.h"
#include "support/recording_notification_service.h"

#include <QTest>
#include <QUuid>

namespace korvane {
namespace {

// Answers every call and keeps the last arguments of each method.
class RecordingHost : public MethodChannelHost
{
public:
    QVariant call(const QString&, const QString& method, const QVariantMap& arguments) override
    {
        // A later call of the same method overwrites the earlier one, so the tests see the newest
        // state and not how many calls led to it.
        last[method] = arguments;
        return {};
    }

    QHash<QString, QVariantMap> last;
};

// The digest's setting and counts leave the window as main() builds it over the system channel.
class DigestWiringTest : public test::DatabaseFixture
{
protected:
    DigestWiringTest()
    {
        // The overrides, the user and the host are all in place before start() builds the app,
        // which reads from this scope.
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&alerts));
        setCurrentUserId(QStringLiteral("vera"));
        auth.setUser(SignedInUser{QStringLiteral("vera"), QStringLiteral("vera@example.ru")});
        systemChannel().setHost(host);
    }
    ~DigestWiringTest() override
    {
        // The app goes first, while the host is still set and the user still signed in. The
        // channel and the current user id outlive the fixture, so both are reset for the next
        // test.
        app.reset();
        systemChannel().setHost(nullptr);
        setCurrentUserId(std::nullopt);
    }

    void addTask(const QString& title, int dayOffset)
    {
        TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
        // The due date is local midnight counted from today: offset 0 is due today, -2 was due two
        // days ago and so is overdue.
        task.dueDate = Value<QDateTime>(localDateTime(QDate::currentDate().addDays(dayOffset), QTime(0, 0)));
        task.userId = Value<QString>(QStringLiteral("vera"));
        task.assigneeUserId = Value<QString>(QStringLiteral("vera"));
        db().taskDao().createTask(task, {});
    }

    void start()
    {
        KorvaneAppOptions options;
        options.runSideJobs = true;
        app = std::make_unique<KorvaneApp>(scope, auth, &sync, options);
        app->window().resize(1280, 800);
        app->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
        test::drainEvents();
    }

    bool arrived(const QString& method, const QVariantMap& expected)
    {
        // Before the first call value() gives an empty map, which cannot equal a filled one. The
        // whole map must match, so a call made between two setting changes does not end the wait
        // early.
        return QTest::qWaitFor([&] { return host->last.value(method) == expected; }, 20000);
    }

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    test::RecordingNotificationService alerts;
    test::QuietSyncConnection sync;
    FixedAuthGateway auth;
    ProviderScope scope;
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(DigestWiringTest, TheSettingAndTheCountsReachTheHost)
{
    addTask(QStringLiteral("Отчёт"), -2);
    addTask(QStringLiteral("Купить хлеб"), 0);
    addTask(QStringLiteral("Позвонить"), 0);
    start();

    SettingsRepository settings(db());
    settings.setDailyDigestEnabled(true);
    // Minutes are counted from midnight: 7 * 60 + 30 = 450, which reaches the host split again as
    // hour 7 and minute 30.
    settings.setDailyDigestMinutes(7 * 60 + 30);
    EXPECT_TRUE(arrived(QStringLiteral("scheduleDailyDigest"),
                        {{QStringLiteral("enabled"), true}, {QStringLiteral("hour"), 7}, {QStringLiteral("minute"), 30}}));

    // Today's order is the list's own; the overdue title comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host->last.contains(QStringLiteral("setDigestSnapshot")); }, 20000));
    const QVariantMap got = host->last.value(QStringLiteral("setDigestSnapshot"));
    EXPECT_EQ(got.value(QStringLiteral("today")).toInt(), 2);
    EXPECT_EQ(got.value(QStringLiteral("overdue")).toInt(), 1);
    QStringList titles = got.value(QStringLiteral("titles")).toStringList();
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles.takeFirst(), QStringLiteral("Отчёт"));
    // The overdue title has been taken off, and the two left are sorted because their order among
    // themselves is not part of this check.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Купить хлеб"), QStringLiteral("Позвонить")}));
    EXPECT_TRUE(alerts.shown.isEmpty()) << "the window never shows the digest itself";
}

} // namespace
} // namespace korvane
