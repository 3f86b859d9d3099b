/*
 * Checks that the providers for mentions, mention candidates and notifications follow both the
 * signed-in user and the database rows. The fixture places its own database in a ProviderScope;
 * the tests then write rows, switch users with setCurrentUserId and read new values from handles
 * obtained earlier. Updates travel through the event loop, so provider values are read after
 * test::drainEvents. The current user is held outside the scope and has to be cleared between
 * tests.
 */
#include "database/daos/members_dao.h"
#include "database/daos/mention_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/mentions/application/mention_controller.h"
#include "features/mentions/application/mention_candidate_providers.h"
#include "features/mentions/application/mention_providers.h"
#include "features/notifications/application/notification_center_controller.h"
#include "features/notifications/application/notification_center_providers.h"
#include "features/notifications/application/notification_prefs_providers.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

namespace korvane {
namespace {

class MentionProvidersTest : public test::DatabaseFixture
{
protected:
    // The override is installed before anything is read from the scope, so the providers resolve
    // to the fixture's database. The tasks go in before the comment, which names t1.
    MentionProvidersTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Отчёт")));
        db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t2"), QStringLiteral("План")));
        db().insert(db().taskComments(),
                    TaskCommentsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("@Анна")));
    }
    // The notification test ends signed in as boris. Without this reset the user would leak into a
    // later test, and those that start with signed-out expectations would fail.
    ~MentionProvidersTest() override { setCurrentUserId(std::nullopt); }

    // The row hangs on comment c1 whatever task is given, so the task id stored in the mention
    // itself can differ from the comment's. No read time is set, which makes the row count as
    // unread.
    void mention(const char* id, const char* taskId, const char* userId)
    {
        db().insert(db().taskCommentMentions(),
                    TaskCommentMentionsCompanion::insert(QString::fromUtf8(id), QStringLiteral("c1"),
                                                         QString::fromUtf8(taskId), QString::fromUtf8(userId)));
    }

    // The id serves twice, as the last required insert value and as the row id, so a test can
    // address the entry by a known name such as n1.
    void notification(const char* id, const char* userId)
    {
        NotificationsCompanion row =
            NotificationsCompanion::insert(QStringLiteral("mention"), QStringLiteral("Вас упомянули"), QString::fromUtf8(id));
        row.id = QString::fromUtf8(id);
        row.userId = QString::fromUtf8(userId);
        db().insert(db().notifications(), row);
    }

    // As a member of the derived class it is destroyed before the database in the base, after the
    // destructor body has cleared the user.
    ProviderScope scope;
};

TEST_F(MentionProvidersTest, CountsAndInboxFollowTheSignedInUser)
{
    mention("m1", "t1", "anna");
    mention("m2", "t2", "anna");
    mention("m3", "t1", "boris");
    // Both handles are taken once, while signed out, and reused below: the point is that existing
    // readers see the change of user.
    auto count = scope.read(unreadMentionCountProvider);
    auto inbox = scope.read(incomingMentionsProvider);
    test::drainEvents();
    EXPECT_EQ(count->value().value(), 0);
    EXPECT_TRUE(inbox->value().value().isEmpty());

    setCurrentUserId(QStringLiteral("anna"));
    test::drainEvents();
    EXPECT_EQ(count->value().value(), 2);
    EXPECT_EQ(inbox->value().value().size(), 2);

    // Only m1 is both on t1 and anna's, so her count falls from 2 to 1. m2 is on another task.
    scope.read(mentionControllerProvider)->markReadForTask(QStringLiteral("t1"));
    test::drainEvents();
    EXPECT_EQ(count->value().value(), 1);

    setCurrentUserId(QStringLiteral("boris"));
    test::drainEvents();
    // m3 is also on t1 but belongs to boris, so anna's markReadForTask must have left it unread.
    EXPECT_EQ(count->value().value(), 1);
    scope.read(mentionControllerProvider)->markAllRead();
    test::drainEvents();
    EXPECT_EQ(count->value().value(), 0);
    EXPECT_EQ(db().mentionDao().unreadCount(QStringLiteral("anna")), 1); // anna's stay unread

    setCurrentUserId(std::nullopt);
    // No drain is needed before the next check, because it asks the DAO directly and not a
    // provider.
    scope.read(mentionControllerProvider)->markAllRead(); // signed out: nothing
    EXPECT_EQ(db().mentionDao().unreadCount(QStringLiteral("anna")), 1);
}

TEST_F(MentionProvidersTest, CandidatesAreMembersThenOwnerWithoutSelf)
{
    ProjectsCompanion project = ProjectsCompanion::insert(QStringLiteral("p1"), QStringLiteral("Ремонт"));
    // Naming the creator on the project adds no row to the members table; the candidate list has
    // to bring this person in separately.
    project.userId = QStringLiteral("owner");
    db().insert(db().projects(), project);
    db().membersDao().addMember(QStringLiteral("p1"), QStringLiteral("me"), QStringLiteral("member"));
    db().membersDao().addMember(QStringLiteral("p1"), QStringLiteral("anna"), QStringLiteral("member"));
    db().membersDao().upsertMemberProfile(QStringLiteral("anna"), {.email = QStringLiteral("anna@x.ru"), .displayName = QStringLiteral("Анна")});

    const auto live = mentionCandidatesProvider.watch(scope, QStringLiteral("p1"));
    test::drainEvents();
    // A list that has arrived empty is different from one still loading, so the presence of data
    // is asserted before its content.
    ASSERT_TRUE(live->value().hasData());
    EXPECT_TRUE(live->value().value().isEmpty()); // signed out

    // The creator, who has no membership row, can be mentioned; the signed-in user cannot.
    setCurrentUserId(QStringLiteral("me"));
    test::drainEvents();
    QList<MentionCandidate> candidates = live->value().value();
    // Members are me and anna, plus the creator: dropping me leaves two, with the creator last. No
    // profile is stored for owner yet, so the label falls back to the user id.
    ASSERT_EQ(candidates.size(), 2);
    EXPECT_EQ(candidates[0].insertLabel(), QStringLiteral("Анна"));
    EXPECT_EQ(candidates[1].userId, QStringLiteral("owner"));
    EXPECT_EQ(candidates[1].insertLabel(), QStringLiteral("owner"));

    // Profiles that arrive later fill the names in: the owner's from the cache.
    db().membersDao().upsertMemberProfile(QStringLiteral("owner"), {.email = QStringLiteral("oleg@x.ru"), .displayName = std::nullopt});
    test::drainEvents();
    // With no display name, the label is the part of the e-mail before the @.
    EXPECT_EQ(live->value().value()[1].insertLabel(), QStringLiteral("oleg"));

    db().membersDao().addMember(QStringLiteral("p1"), QStringLiteral("vera"), QStringLiteral("viewer"));
    test::drainEvents();
    EXPECT_EQ(live->value().value().size(), 3);

    // Another creator (a synced correction) is followed, with that person's profile.
    db().membersDao().upsertMemberProfile(QStringLiteral("boris"), {.email = std::nullopt, .displayName = QStringLiteral("Борис")});
    // Only userId is set, as this is the one column meant to change; the condition limits the
    // update to p1.
    ProjectsCompanion moved;
    moved.userId = QStringLiteral("boris");
    db().update(db().projects(), moved, QStringLiteral("id = ?1"), {QStringLiteral("p1")});
    test::drainEvents();
    candidates = live->value().value();
    // Still three: anna, vera, and boris in the place that owner had.
    ASSERT_EQ(candidates.size(), 3);
    EXPECT_EQ(candidates.last().userId, QStringLiteral("boris"));
    EXPECT_EQ(candidates.last().insertLabel(), QStringLiteral("Борис"));

    // An owner who is also a member keeps the member entry, first.
    db().membersDao().addMember(QStringLiteral("p1"), QStringLiteral("boris"), QStringLiteral("admin"));
    test::drainEvents();
    // Boris now qualifies both as member and as creator. A count of four would mean he was listed
    // twice.
    EXPECT_EQ(live->value().value().size(), 3);
    setCurrentUserId(std::nullopt);
}

TEST_F(MentionProvidersTest, NotificationCentreShowsOnlyTheSignedInUsersEntries)
{
    notification("n1", "anna");
    notification("n2", "anna");
    notification("n3", "boris");
    auto unread = scope.read(unreadNotificationsProvider);
    auto inbox = scope.read(notificationInboxProvider);
    setCurrentUserId(QStringLiteral("anna"));
    test::drainEvents();
    EXPECT_EQ(unread->value().value(), 2);
    EXPECT_EQ(inbox->value().value().size(), 2);

    auto controller = scope.read(notificationCenterControllerProvider);
    // Reading n1 keeps it in the inbox, while removing n2 takes it out of both views. Unread
    // therefore goes from 2 to 0 but the inbox only from 2 to 1.
    controller->markRead(QStringLiteral("n1"));
    controller->remove(QStringLiteral("n2"));
    test::drainEvents();
    EXPECT_EQ(unread->value().value(), 0);
    EXPECT_EQ(inbox->value().value().size(), 1);

    setCurrentUserId(QStringLiteral("boris"));
    test::drainEvents();
    EXPECT_EQ(unread->value().value(), 1);
    // This controller was obtained while anna was signed in, yet it must act for boris, so the
    // user has to be looked up at the time of the call.
    controller->markAllRead();
    test::drainEvents();
    EXPECT_EQ(unread->value().value(), 0);
}

} // namespace
} // namespace korvane
