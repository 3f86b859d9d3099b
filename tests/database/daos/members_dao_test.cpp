/*
 * Checks project memberships and the member profiles shown with them, which are merged from a
 * synced profile table and a local cache. The constructor seeds two projects and four users so
 * that each mix of synced and cached profile occurs once. Tests that watch a query call
 * `drainEvents()` before reading its value, since results are delivered through the event loop.
 * One test leaves the fixture database and races two connections on a database file to show that
 * adding a member is atomic.
 */
#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "parallel_connections.h"
#include "support/database_fixture.h"
#include "support/test_values.h"

#include <barrier>

namespace korvane {
namespace {

using test::kLongAgo;

// Profile sources by user: u1 is synced and cached, u2 synced only, u3 cached only, u4 has
// neither. Changing this seed shifts the expected orders and merges in several tests.
class MembersDaoTest : public test::DatabaseFixture
{
protected:
    MembersDaoTest()
    {
        ProfilesCompanion partial = ProfilesCompanion::insert(QStringLiteral("u1"));
        partial.email = QStringLiteral("u1@example.com");
        // The avatar is set, though empty, while `displayName` is left unset and stays NULL. The
        // merge test relies on that difference.
        partial.avatarUrl = QString();
        partial.viewPrefs = QStringLiteral("{\"showCompleted\":true}");
        db().insert(db().profiles(), partial);
        ProfilesCompanion full = ProfilesCompanion::insert(QStringLiteral("u2"));
        full.email = QStringLiteral("u2@example.com");
        full.displayName = QStringLiteral("Вторая");
        full.avatarUrl = QStringLiteral("https://example.com/u2.png");
        db().insert(db().profiles(), full);
        addCached(QStringLiteral("u1"), QStringLiteral("Кэш Один"));
        addCached(QStringLiteral("u3"), QStringLiteral("Кэш Три"));

        // Inserted out of time order, with offsets 2, 1, 3 and 0, so a list sorted by creation
        // time cannot match by insertion order alone.
        addMembership(QStringLiteral("m-u2"), QStringLiteral("p1"), QStringLiteral("u2"), 2);
        addMembership(QStringLiteral("m-u1"), QStringLiteral("p1"), QStringLiteral("u1"), 1);
        addMembership(QStringLiteral("m-u3"), QStringLiteral("p1"), QStringLiteral("u3"), 3);
        addMembership(QStringLiteral("m-u4"), QStringLiteral("p1"), QStringLiteral("u4"), 0);
        addMembership(QStringLiteral("m2-u1"), QStringLiteral("p2"), QStringLiteral("u1"), 0);
    }

    MembersDao& dao() { return db().membersDao(); }

    void addCached(const QString& id, const QString& name)
    {
        MemberProfilesCompanion row = MemberProfilesCompanion::insert(id);
        // The "cache-" prefix shows which table a merged field came from.
        row.email = QString(QStringLiteral("cache-") + id + QStringLiteral("@example.com"));
        row.displayName = name;
        row.avatarUrl = QString(QStringLiteral("https://cache.example.com/") + id);
        row.updatedAt = kLongAgo;
        db().insert(db().memberProfiles(), row);
    }

    // `minutesLater` counts from `kLongAgo`: 2 gives a creation time 120 seconds after it.
    void addMembership(const QString& id, const QString& projectId, const QString& userId, int minutesLater)
    {
        ProjectMembersCompanion row = ProjectMembersCompanion::insert(id, projectId, userId);
        row.createdAt = kLongAgo.addSecs(60 * minutesLater);
        db().insert(db().projectMembers(), row);
    }

    QList<ProjectMemberEntry> memberships(const QString& projectId)
    {
        // Sorting by user keeps positions predictable: in p2, u1 comes first and an added u9 last.
        return db().select(db().projectMembers(), QStringLiteral("WHERE project_id = ? ORDER BY user_id"), {projectId});
    }

    static QStringList idsOf(const QList<ProjectMemberRow>& rows)
    {
        QStringList ids;
        for (const ProjectMemberRow& row : rows)
            ids << row.member.id;
        return ids;
    }
};

TEST_F(MembersDaoTest, MemberListsComeInTheirOrder)
{
    const auto projectOne = dao().watchProjectMembers(QStringLiteral("p1"));
    const auto projectTwo = dao().watchProjectMembers(QStringLiteral("p2"));
    const auto none = dao().watchProjectMembers(QStringLiteral("missing"));
    const auto all = dao().watchAllProjectMembers();
    test::drainEvents();
    EXPECT_EQ(idsOf(projectOne->value().value()), (QStringList{"m-u4", "m-u1", "m-u2", "m-u3"}));
    EXPECT_EQ(idsOf(projectTwo->value().value()), QStringList{"m2-u1"});
    EXPECT_TRUE(none->value().value().isEmpty());
    // m-u4 and m2-u1 share the same creation time, yet m2-u1 comes after all of p1: the project is
    // sorted on before the time.
    EXPECT_EQ(idsOf(all->value().value()), (QStringList{"m-u4", "m-u1", "m-u2", "m-u3", "m2-u1"}));
}

TEST_F(MembersDaoTest, ProfilesAreMergedFieldByFieldWithTheSyncedOneWinning)
{
    const auto members = dao().watchProjectMembers(QStringLiteral("p1"));
    test::drainEvents();
    // Each user has a single membership in p1, so no entry overwrites another.
    QHash<QString, std::optional<ProfileEntry>> profiles;
    for (const ProjectMemberRow& row : members->value().value())
        profiles.insert(row.member.userId, row.profile);

    struct Case
    {
        const char* name;
        QString userId;
        std::optional<ProfileEntry> expected;
    };
    const QList<Case> cases{
        {"no profile anywhere", QStringLiteral("u4"), std::nullopt},
        {"synced NULL name falls back to the cache, empty avatar wins", QStringLiteral("u1"),
         ProfileEntry{QStringLiteral("u1"), QStringLiteral("u1@example.com"), QStringLiteral("Кэш Один"), QString(),
                      QStringLiteral("{\"showCompleted\":true}")}},
        {"synced only", QStringLiteral("u2"),
         ProfileEntry{QStringLiteral("u2"), QStringLiteral("u2@example.com"), QStringLiteral("Вторая"),
                      QStringLiteral("https://example.com/u2.png"), std::nullopt}},
        {"cached only, no view preferences", QStringLiteral("u3"),
         ProfileEntry{QStringLiteral("u3"), QStringLiteral("cache-u3@example.com"), QStringLiteral("Кэш Три"),
                      QStringLiteral("https://cache.example.com/u3"), std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `value()` on a missing key returns an empty optional, which would let the "no profile
        // anywhere" case pass without a row.
        ASSERT_TRUE(profiles.contains(c.userId));
        EXPECT_EQ(profiles.value(c.userId), c.expected);
    }
}

TEST_F(MembersDaoTest, MemberListsFollowBothProfileTables)
{
    const auto members = dao().watchProjectMembers(QStringLiteral("p1"));
    test::drainEvents();
    // u4 starts without a profile and has the earliest membership, so it is the row `first()`
    // returns.
    dao().upsertMemberProfile(QStringLiteral("u4"), {.displayName = QStringLiteral("Четвёртый")});
    test::drainEvents();
    ASSERT_TRUE(members->value().value().first().profile.has_value());
    EXPECT_EQ(members->value().value().first().profile->displayName, QStringLiteral("Четвёртый"));

    // The cached name is still stored, so the change shows both that the watch follows the synced
    // table and that this table wins.
    db().profileDao().upsertProfile(QStringLiteral("u4"), {.displayName = QStringLiteral("Синхронный")});
    test::drainEvents();
    EXPECT_EQ(members->value().value().first().profile->displayName, QStringLiteral("Синхронный"));
}

TEST_F(MembersDaoTest, AddingAnExistingMemberChangesOnlyTheRole)
{
    dao().addMember(QStringLiteral("p2"), QStringLiteral("u9"), QStringLiteral("viewer"));
    QList<ProjectMemberEntry> rows = memberships(QStringLiteral("p2"));
    ASSERT_EQ(rows.size(), 2);
    const ProjectMemberEntry added = rows.last();
    EXPECT_EQ(added.role, QStringLiteral("viewer"));
    EXPECT_GT(added.createdAt, kLongAgo);

    dao().addMember(QStringLiteral("p2"), QStringLiteral("u9"), QStringLiteral("admin"));
    rows = memberships(QStringLiteral("p2"));
    ASSERT_EQ(rows.size(), 2);
    // Comparing with a copy of the first row proves that the id and creation time survive the
    // second call.
    ProjectMemberEntry expected = added;
    expected.role = QStringLiteral("admin");
    EXPECT_EQ(rows.last(), expected);
}

// A file synced before the backend kept one row per member may hold two: adding
// the member again changes the one that counts (the oldest) and adds none.
TEST_F(MembersDaoTest, AddingAMemberWithTwoRowsChangesTheOldest)
{
    // Five minutes younger than the seeded m2-u1, which therefore remains the oldest.
    addMembership(QStringLiteral("m2-u1-again"), QStringLiteral("p2"), QStringLiteral("u1"), 5);
    dao().addMember(QStringLiteral("p2"), QStringLiteral("u1"), QStringLiteral("viewer"));
    const QList<ProjectMemberEntry> rows =
        db().select(db().projectMembers(), QStringLiteral("WHERE project_id = ? ORDER BY created_at"), {QStringLiteral("p2")});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first().id, QStringLiteral("m2-u1"));
    EXPECT_EQ(rows.first().role, QStringLiteral("viewer"));
    // `findMember` has to settle on the same row as `addMember`, or a role just set would not be
    // the one read back.
    EXPECT_EQ(dao().findMember(QStringLiteral("p2"), QStringLiteral("u1"))->role, QStringLiteral("viewer"));
}

TEST_F(MembersDaoTest, ConcurrentAddsOfOneMemberMakeOneMembership)
{
    // The writers use separate connections, so they need a database in a file they can both open.
    test::TempDatabaseDir dir;
    {
        // The inner scope closes this database before the writers open theirs.
        test::FileDatabase prepared(dir.path());
    }
    std::barrier inStep(2); // both writers add the same user at the same moment
    test::runOnParallelConnections(dir.path(), 2, [&](KorvaneDatabase& database, int writer) {
        try {
            // A fresh user in each round means both writers start with no row to find, which is
            // the case where a separate look-up and insert could add two.
            for (int i = 0; i < 100; ++i) {
                inStep.arrive_and_wait();
                database.membersDao().addMember(QStringLiteral("p"), QStringLiteral("user-%1").arg(i),
                                                writer == 0 ? QStringLiteral("member") : QStringLiteral("admin"));
            }
        } catch (...) {
            // Dropping out also lowers the barrier's count to one for later rounds, so the other
            // writer can finish its loop.
            inStep.arrive_and_drop(); // the other writer must not wait for this one
            throw;
        }
    });
    test::FileDatabase check(dir.path());
    // 200 calls must leave 100 rows. Roles are not checked, since either writer may come last in a
    // round.
    EXPECT_EQ(check.database->select(check.database->projectMembers()).size(), 100);
}

TEST_F(MembersDaoTest, RoleChangesAndRemovalsAddressOneRowById)
{
    const ProjectMemberEntry before = memberships(QStringLiteral("p2")).first();
    // The return value is the number of rows changed, so an unknown id gives 0 and no exception.
    EXPECT_EQ(dao().updateMemberRole(QStringLiteral("m2-u1"), QStringLiteral("owner")), 1);
    ProjectMemberEntry expected = before;
    expected.role = QStringLiteral("owner");
    EXPECT_EQ(memberships(QStringLiteral("p2")).first(), expected) << "no time column is written";
    EXPECT_EQ(dao().updateMemberRole(QStringLiteral("missing"), QStringLiteral("owner")), 0);

    EXPECT_EQ(dao().removeMember(QStringLiteral("missing")), 0);
    EXPECT_EQ(dao().removeMember(QStringLiteral("m2-u1")), 1);
    EXPECT_TRUE(memberships(QStringLiteral("p2")).isEmpty());
    // u1 is also a member of p1; removal by membership id must leave that row alone.
    EXPECT_EQ(memberships(QStringLiteral("p1")).size(), 4);
}

TEST_F(MembersDaoTest, UpsertMemberProfileWritesGivenFieldsAndAlwaysStamps)
{
    const auto watched = dao().watchMemberProfile(QStringLiteral("u7"));
    test::drainEvents();
    // The watch has already reported here, and what it reported is that there is no row.
    EXPECT_FALSE(watched->value().value().has_value());

    // Read before the write as a lower bound for the stamp. The check below allows equality
    // because both may fall in the same millisecond.
    const QDateTime before = QDateTime::currentDateTime();
    dao().upsertMemberProfile(QStringLiteral("u7"), {.email = QStringLiteral("u7@example.com")});
    test::drainEvents();
    ASSERT_TRUE(watched->value().value().has_value());
    // The stamp cannot be predicted, so it is copied from the result to compare the other fields,
    // then checked by itself.
    MemberProfileEntry expected{QStringLiteral("u7"), QStringLiteral("u7@example.com"), std::nullopt, std::nullopt,
                                watched->value().value()->updatedAt};
    EXPECT_EQ(*watched->value().value(), expected);
    EXPECT_GE(expected.updatedAt, before);

    MemberProfileEntry cached = *db().selectOne(db().memberProfiles(), QStringLiteral("WHERE id = 'u1'"));
    dao().upsertMemberProfile(QStringLiteral("u1"), {.avatarUrl = QStringLiteral("https://new.example.com/a.png")});
    MemberProfileEntry updated = *db().selectOne(db().memberProfiles(), QStringLiteral("WHERE id = 'u1'"));
    EXPECT_GT(updated.updatedAt, kLongAgo);
    // Only the avatar and the stamp are carried over; a change to any other compared field would
    // fail the comparison.
    cached.avatarUrl = QStringLiteral("https://new.example.com/a.png");
    cached.updatedAt = updated.updatedAt;
    EXPECT_EQ(updated, cached);

    // Puts the old stamp back, as the previous upsert has just renewed it and the next check would
    // pass without a new write.
    db().update(db().memberProfiles(), [] {
        MemberProfilesCompanion c;
        c.updatedAt = kLongAgo;
        return c;
    }(), QStringLiteral("id = 'u1'"));
    dao().upsertMemberProfile(QStringLiteral("u1"), {});
    updated = *db().selectOne(db().memberProfiles(), QStringLiteral("WHERE id = 'u1'"));
    EXPECT_GT(updated.updatedAt, kLongAgo) << "the stamp is written even with no field";
    // A field that was not given keeps its stored value and is not cleared.
    EXPECT_EQ(updated.avatarUrl, cached.avatarUrl);
}

} // namespace
} // namespace korvane
