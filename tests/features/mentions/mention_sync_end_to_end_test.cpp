/*
 * Runs a mention through the whole path: a comment is written into A's database, uploaded to a
 * local backend, downloaded by B's device, and turned into a recorded desktop alert. Both devices
 * live in one process and share a single current user, so the fixture switches that user around
 * each write. Syncing is asynchronous, hence the steps wait on conditions instead of assuming that
 * data has arrived. Order matters most in settleHistory, which must finish before a new mention
 * can be expected to raise an alert.
 */
#include "database/daos/mention_dao.h"
#include "database/daos/notification_dao.h"
#include "features/activity/application/activity_log_repository.h"
#include "features/mentions/application/mention_notifier.h"
#include "features/mentions/application/mention_repository.h"
#include "features/notifications/application/notification_service_provider.h"
#include "features/notifications/domain/task_alert_id.h"
#include "features/tasks/application/comment_controller.h"
#include "shared/backend/current_user.h"
#include "database/database_providers.h"
#include "support/recording_notification_service.h"
#include "support/shared_project_seed.h"
#include "support/sync_device.h"


#include <gtest/gtest.h>

namespace korvane::test {
namespace {

// Two accounts on two devices sharing one project through the loopback backend:
// A writes comments naming B; B's device follows its mentions as the window does.
class MentionSyncEndToEndTest : public testing::Test
{
protected:
    // One backend process serves the whole suite, so accounts and rows from earlier tests are
    // still there when the next one starts.
    static void SetUpTestSuite() { s_backend = std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")}); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString();
        // The tag goes into e-mail addresses and row ids, which keeps tests apart on the shared
        // backend.
        tag = uniqueTestTag();
        a = std::make_unique<SyncDevice>(*s_backend);
        b = std::make_unique<SyncDevice>(*s_backend);
        a->signUp(QStringLiteral("anna-%1@example.org").arg(tag));
        b->signUp(QStringLiteral("boris-%1@example.org").arg(tag));
        annaId = signedInUserId(*a);
        borisId = signedInUserId(*b);
        project = tag + QStringLiteral("-p");
        task = tag + QStringLiteral("-t");
        membership = tag + QStringLiteral("-m");
    }

    void TearDown() override
    {
        // Following stops before the user is cleared, so the follower does not react to the
        // sign-out while the fixture is being taken down.
        following.reset();
        setCurrentUserId(std::nullopt);
    }

    // A's shared project with B as a member, and one task in it.
    void shareProjectWithBoris()
    {
        // The project is seeded first, since the membership and the task both refer to it by id.
        seedProject(*a, project, annaId, QStringLiteral("Ремонт"));
        seedMember(*a, membership, project, borisId, QStringLiteral("member"));
        seedTask(*a, task, QStringLiteral("Смета на плитку"), project, annaId);
    }

    // A comment by A naming B, written the way the editor's composer writes it.
    void annaMentionsBoris(const QString& body)
    {
        // The comment must be written as Anna, but B's follower runs in the same process and reads
        // the same current user. It is therefore set back to Boris before returning.
        setCurrentUserId(annaId);
        MentionRepository mentions(a->db());
        ActivityLogRepository activity(a->db());
        CommentController(a->db(), mentions, activity).addComment(body, task, {{borisId, QStringLiteral("Борис")}});
        setCurrentUserId(borisId);
    }

    // Reads B's own database, so a count that rises shows that the mention has come through sync.
    int inboxSize() { return int(b->db().mentionDao().inbox(borisId).size()); }

    // B's window: the signed-in user, its database and its desktop notifications.
    void followOnBorisDevice()
    {
        // The user and both overrides are in place before following starts, as the follower takes
        // its database and notification service from this scope.
        setCurrentUserId(borisId);
        scope.overrideWithValue(databaseProvider, &b->db());
        scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&alerts));
        // This object bounds the lifetime of the following: destroying it in TearDown ends the
        // subscription.
        following = std::make_unique<QObject>();
        followMentionNotifications(scope, following.get());
    }

    // The alert id is derived from the task, so this picks out mention alerts for the test's task
    // and ignores anything else the service recorded.
    QList<PendingAlert> mentionAlerts() const
    {
        QList<PendingAlert> shown;
        for (const PendingAlert& alert : alerts.shown)
            if (alert.id == mentionNotificationId(task))
                shown << alert;
        return shown;
    }

    // B already has one mention from earlier: the device's first list is history.
    void settleHistory()
    {
        shareProjectWithBoris();
        annaMentionsBoris(QStringLiteral("@Борис привет, это старое"));
        // A uploads before B connects, so the old mention is already on the backend when B syncs
        // for the first time.
        a->connect();
        ASSERT_TRUE(a->waitUntilUploaded());
        followOnBorisDevice();
        b->connect();
        ASSERT_TRUE(SyncDevice::waitFor([&] { return inboxSize() == 1; })) << s_backend->output().toStdString();
        // The row can be in the inbox before the follower has dealt with it. Waiting for a receipt
        // as well ensures that the old mention is settled as history, and that the next one counts
        // as new.
        ASSERT_TRUE(SyncDevice::waitFor([&] { return b->db().mentionDao().hasAnyReceipt(); }));
        ASSERT_TRUE(mentionAlerts().isEmpty());
    }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    QString tag;
    QString annaId;
    QString borisId;
    QString project;
    QString task;
    QString membership;
    std::unique_ptr<SyncDevice> a;
    std::unique_ptr<SyncDevice> b;
    RecordingNotificationService alerts;
    ProviderScope scope;
    std::unique_ptr<QObject> following;
};

TEST_F(MentionSyncEndToEndTest, AMentionFromAnotherAccountReachesTheInboxAndNotifiesOnce)
{
    settleHistory();
    annaMentionsBoris(QStringLiteral("@Борис посчитай, пожалуйста, плитку в ванной"));
    ASSERT_TRUE(a->waitUntilUploaded());
    // The two parts are awaited together, since the alert may be recorded some time after the row
    // becomes visible: one old mention plus this one makes two.
    ASSERT_TRUE(SyncDevice::waitFor([&] { return inboxSize() == 2 && !mentionAlerts().isEmpty(); }));
    const PendingAlert shown = mentionAlerts().constFirst();
    EXPECT_EQ(shown.title, QStringLiteral("Вас упомянули: Смета на плитку"));
    EXPECT_EQ(shown.body, QStringLiteral("@Борис посчитай, пожалуйста, плитку в ванной"));

    // B reading the mention is a write that syncs back; it never repeats the notification.
    b->exec(QStringLiteral("UPDATE task_comment_mentions SET read_at = 5000 WHERE mentioned_user_id = ?"), {borisId});
    ASSERT_TRUE(b->waitUntilUploaded());
    // A condition that never holds turns the wait into a plain pause. It gives a repeated alert
    // time to appear before the count is checked.
    SyncDevice::waitFor([] { return false; }, 300);
    EXPECT_EQ(mentionAlerts().size(), 1);
}

TEST_F(MentionSyncEndToEndTest, WithPreviewsOffTheCommentTextNeverShows)
{
    settleHistory();
    NotificationPrefFlags previewsOff;
    previewsOff.showPreview = false;
    // The preferences are stored in B's database under B's id, before the mention is written, so
    // they apply when it arrives.
    b->db().notificationDao().savePrefs(borisId, previewsOff);
    annaMentionsBoris(QStringLiteral("@Борис пароль от домофона 4512"));
    ASSERT_TRUE(a->waitUntilUploaded());
    ASSERT_TRUE(SyncDevice::waitFor([&] { return !mentionAlerts().isEmpty(); }));
    ASSERT_EQ(mentionAlerts().size(), 1);
    EXPECT_EQ(mentionAlerts().constFirst().body, QStringLiteral("Откройте задачу, чтобы прочитать комментарий."));
    // The title is checked too: hiding the body would be of little use if the comment's text
    // showed up there.
    EXPECT_FALSE(mentionAlerts().constFirst().title.contains(QStringLiteral("4512")));

    // A fresh set of flags replaces the earlier one, so here it is the mentions switch that
    // silences the alert.
    NotificationPrefFlags mentionsOff;
    mentionsOff.mentions = false;
    b->db().notificationDao().savePrefs(borisId, mentionsOff);
    annaMentionsBoris(QStringLiteral("@Борис и ещё одно"));
    // History, the mention without preview and this one make three. Waiting for the inbox shows
    // that the row did arrive, so the unchanged alert count is not just a matter of being too
    // early.
    ASSERT_TRUE(SyncDevice::waitFor([&] { return inboxSize() == 3; }));
    EXPECT_EQ(mentionAlerts().size(), 1);
}

TEST_F(MentionSyncEndToEndTest, OnlyTheProjectsMembersReceiveItsMentions)
{
    shareProjectWithBoris();
    annaMentionsBoris(QStringLiteral("@Борис посмотри"));
    a->connect();
    ASSERT_TRUE(a->waitUntilUploaded());
    b->connect();
    ASSERT_TRUE(SyncDevice::waitFor([&] { return inboxSize() == 1; }));

    // A stranger signed in on a third device sees neither the comment nor its mention.
    SyncDevice stranger(*s_backend);
    stranger.signUp(QStringLiteral("vera-%1@example.org").arg(tag));
    stranger.connect();
    // The tables are empty before the first sync as well, so the zero counts mean something only
    // once a sync has completed.
    ASSERT_TRUE(SyncDevice::waitFor([&] { return stranger.client().status().lastSyncedAt.has_value(); }));
    EXPECT_EQ(stranger.count(QStringLiteral("task_comment_mentions")), 0);
    EXPECT_EQ(stranger.count(QStringLiteral("task_comments")), 0);

    // Removed from the project, B loses the project's mentions with its comments.
    a->exec(QStringLiteral("DELETE FROM project_members WHERE id = ?"), {membership});
    ASSERT_TRUE(a->waitUntilUploaded());
    EXPECT_TRUE(SyncDevice::waitFor([&] {
        return b->count(QStringLiteral("task_comments")) == 0 && b->count(QStringLiteral("task_comment_mentions")) == 0;
    }));
}

} // namespace
} // namespace korvane::test
