/*
 * Runs the full app window against a test database and checks which mention rows turn into
 * notifications. The fixture seeds one task and one comment, start() shows the window and waits
 * until its data is drawn, and arrive() inserts a mention row as sync would. Alerts land in a
 * recording service, which mentionAlerts() filters by task. Whether a row is inserted before or
 * after start(), and the creation time it carries, decides if it counts as news.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/notification_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/notifications/domain/task_alert_id.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/sync_connection.h"
#include "support/quiet_sync_connection.h"
#include "features/mentions/presentation/mentions_screen.h"
#include "features/notifications/presentation/notification_center_screen.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"
#include "support/recording_notification_service.h"

#include <QSignalSpy>
#include <QTest>

namespace korvane {
namespace {

// Mentions arriving (as sync writes them) in the window main() builds.
class MentionWiringTest : public test::DatabaseFixture
{
protected:
    MentionWiringTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&alerts));
        setCurrentUserId(QStringLiteral("vera"));
        // The same id is set as current user and in the gateway, and arrive() addresses its
        // mentions to it.
        auth.setUser(SignedInUser{QStringLiteral("vera"), QStringLiteral("vera@example.ru")});
        db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Отчёт")));
        db().insert(db().taskComments(), TaskCommentsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"),
                                                                       QStringLiteral("@Вера проверь цифры")));
    }
    ~MentionWiringTest() override
    {
        // The app goes first, while the current user it ran with is still set.
        app.reset();
        setCurrentUserId(std::nullopt);
    }

    // A failed ASSERT in here leaves only start(), not the test that called it.
    void start()
    {
        KorvaneAppOptions options;
        options.runSideJobs = true;
        app = std::make_unique<KorvaneApp>(scope, auth, &sync, options);
        // Mentions are followed from the frame that shows the window's data on.
        QSignalSpy dataDrawn(&app->window(), &AppWindow::dataFramePainted);
        app->window().resize(1280, 800);
        app->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
        ASSERT_TRUE(dataDrawn.wait(5000));
        test::drainEvents();
    }

    // A mention written now or, as a first download brings history, made at `madeAt`.
    void arrive(const QString& id, const std::optional<QDateTime>& madeAt = std::nullopt)
    {
        TaskCommentMentionsCompanion row = TaskCommentMentionsCompanion::insert(id, QStringLiteral("c1"), QStringLiteral("t1"),
                                                                                QStringLiteral("vera"));
        // The author is someone other than the signed-in user, so this is not a self-mention.
        row.mentionedByUserId = QStringLiteral("anna");
        if (madeAt)
            row.createdAt = *madeAt;
        db().insert(db().taskCommentMentions(), row);
        test::drainEvents();
    }

    // The id is built from the task, not the mention, so alerts for m1 and m2 would both match t1
    // and show up in the size.
    QList<PendingAlert> mentionAlerts() const
    {
        QList<PendingAlert> shown;
        for (const PendingAlert& alert : alerts.shown)
            if (alert.id == mentionNotificationId(QStringLiteral("t1")))
                shown << alert;
        return shown;
    }

    test::RecordingNotificationService alerts;
    test::QuietSyncConnection sync;
    FixedAuthGateway auth;
    ProviderScope scope;
    // Declared last so that it is destroyed before the scope, gateway and connection it was built
    // with.
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(MentionWiringTest, ANewMentionRaisesOneNotificationWithItsPreview)
{
    arrive(QStringLiteral("old")); // already here before this device ever ran
    start();
    EXPECT_TRUE(mentionAlerts().isEmpty());

    arrive(QStringLiteral("m1"));
    ASSERT_EQ(mentionAlerts().size(), 1);
    EXPECT_EQ(mentionAlerts().first().title, QStringLiteral("Вас упомянули: Отчёт"));
    EXPECT_EQ(mentionAlerts().first().body, QStringLiteral("@Вера проверь цифры"));

    app->router().go(QStringLiteral("/mentions"));
    test::drainEvents();
    EXPECT_TRUE(app->window().findChild<MentionsScreen*>());
    app->router().go(QStringLiteral("/notifications"));
    test::drainEvents();
    EXPECT_TRUE(app->window().findChild<NotificationCenterScreen*>());
    EXPECT_EQ(mentionAlerts().size(), 1); // reading and re-emitting never repeats it
}

// A new account has no mentions when the window starts: its first mention is news.
// Mentions made before the start that sync brings in afterwards stay history.
TEST_F(MentionWiringTest, ANewAccountsFirstMentionIsNotifiedAndOldOnesSyncedLaterAreNot)
{
    start();
    EXPECT_TRUE(mentionAlerts().isEmpty());

    // One hour back puts the creation time before start(), although the row is inserted after it.
    arrive(QStringLiteral("before-start"), QDateTime::currentDateTime().addSecs(-3600));
    EXPECT_TRUE(mentionAlerts().isEmpty()) << "an old mention from the first download is history";

    arrive(QStringLiteral("first"));
    ASSERT_EQ(mentionAlerts().size(), 1) << "the account's first mention was swallowed";
    EXPECT_EQ(mentionAlerts().first().body, QStringLiteral("@Вера проверь цифры"));
}

TEST_F(MentionWiringTest, PreviewsOffHideTheCommentAndMentionsOffSilenceIt)
{
    arrive(QStringLiteral("old"));
    start();
    // Only the preview flag differs from the defaults, so the alert still comes but with a neutral
    // body.
    NotificationPrefFlags previewsOff;
    previewsOff.showPreview = false;
    db().notificationDao().savePrefs(QStringLiteral("vera"), previewsOff);
    arrive(QStringLiteral("m1"));
    ASSERT_EQ(mentionAlerts().size(), 1);
    EXPECT_EQ(mentionAlerts().first().body, QStringLiteral("Откройте задачу, чтобы прочитать комментарий."));

    // A fresh object, so the preview flag is back at its default and only mentions are off.
    NotificationPrefFlags mentionsOff;
    mentionsOff.mentions = false;
    db().notificationDao().savePrefs(QStringLiteral("vera"), mentionsOff);
    arrive(QStringLiteral("m2"));
    // The one alert is still that of m1; m2 added none.
    EXPECT_EQ(mentionAlerts().size(), 1);
}

} // namespace
} // namespace korvane
