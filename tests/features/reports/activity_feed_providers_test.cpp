/*
 * Runs the activity feed and the lookup of unknown actors against a test database, read through a
 * provider scope. A test writes log rows, changes the filter or starts a watch, lets the event
 * loop run, and then looks at what the providers give. The profile fetch is replaced by a callback
 * that records its id lists in a shared list, so fetches are counted without a backend. The
 * signed-in user lives outside the fixture, so it is set on construction and cleared on
 * destruction to keep it from reaching the next test.
 */
#include "database/daos/activity_log_dao.h"
#include "database/daos/profile_dao.h"
#include "features/auth/application/current_user.h"
#include "features/reports/application/activity_feed_filter_notifier.h"
#include "features/reports/application/activity_feed_providers.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"
#include "support/temp_database.h"

#include <QUuid>

namespace korvane {
namespace {

class ActivityFeedProvidersTest : public test::DatabaseFixture
{
protected:
    ActivityFeedProvidersTest()
    {
        setCurrentUserId(QStringLiteral("me"));
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(ensureActorProfilesProvider, std::function<void(const QStringList&)>(
                                                                 [this](const QStringList& ids) { requests << ids; }));
    }
    ~ActivityFeedProvidersTest() override { setCurrentUserId(std::nullopt); }

    // Passing std::nullopt as the project logs an entry that belongs to none, which the inbox
    // filter below relies on.
    void log(const QString& type, const std::optional<QString>& projectId, const QString& userId)
    {
        ActivityLogCompanion row = ActivityLogCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), type,
                                                                QStringLiteral("{}"));
        row.projectId = Value<QString>(projectId);
        row.userId = Value<QString>(userId);
        db().insert(db().activityLog(), row);
    }

    // Sorted, so a test compares which entries are shown and not their order.
    QStringList typesOfFeed()
    {
        const auto feed = scope.read(activityFeedProvider);
        test::drainEvents();
        // The marker makes a feed without data fail the comparison instead of passing for an empty
        // one.
        if (!feed->value().hasData())
            return {QStringLiteral("no data")};
        QStringList types;
        for (const ActivityFeedRow& row : feed->value().value())
            types << row.entry.type;
        types.sort();
        return types;
    }

    ProviderScope scope;
    QList<QStringList> requests;
};

TEST_F(ActivityFeedProvidersTest, FeedFollowsTheFilter)
{
    log(QStringLiteral("task_created"), QStringLiteral("p1"), QStringLiteral("me"));
    log(QStringLiteral("task_completed"), std::nullopt, QStringLiteral("me"));
    log(QStringLiteral("comment_edited"), std::nullopt, QStringLiteral("anna"));
    auto filter = scope.read(activityFeedFilterProvider);
    EXPECT_EQ(typesOfFeed(), (QStringList{"comment_edited", "task_completed", "task_created"}));
    // A null project with true asks for entries without a project, so of the three rows the one in
    // p1 drops out.
    filter->setProject(std::nullopt, true);
    EXPECT_EQ(typesOfFeed(), (QStringList{"comment_edited", "task_completed"}));
    // The conditions add up: of the two rows without a project, anna's now goes too.
    filter->setUser(QStringLiteral("me"));
    EXPECT_EQ(typesOfFeed(), (QStringList{"task_completed"}));
    filter->clearAll();
    // Every group chosen still leaves out edited comments.
    filter->setGroups(QSet<ActivityEventGroup>(allActivityEventGroups().cbegin(), allActivityEventGroups().cend()));
    EXPECT_EQ(typesOfFeed(), (QStringList{"task_completed", "task_created"}));
}

TEST_F(ActivityFeedProvidersTest, FetchesMissingActorsOnlyWhenTheSetChanges)
{
    db().profileDao().upsertProfile(QStringLiteral("ivan"), ProfileFields{QStringLiteral("ivan@example.ru")});
    log(QStringLiteral("task_created"), std::nullopt, QStringLiteral("me"));
    log(QStringLiteral("task_created"), std::nullopt, QStringLiteral("ivan"));
    auto fetcher = activityActorProfilesProvider.watch(scope);
    test::drainEvents();
    EXPECT_TRUE(requests.isEmpty()); // the user's own and known actors are not asked for

    log(QStringLiteral("task_created"), std::nullopt, QStringLiteral("oleg"));
    log(QStringLiteral("task_created"), std::nullopt, QStringLiteral("anna"));
    test::drainEvents();
    // Two rows written before one drain give one request, with its ids sorted: anna comes first
    // although oleg was logged first.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first(), (QStringList{"anna", "oleg"}));

    // The recording callback stores no profile, so anna and oleg both stay missing and the set is
    // the same as before.
    log(QStringLiteral("task_completed"), std::nullopt, QStringLiteral("anna"));
    test::drainEvents();
    EXPECT_EQ(requests.size(), 1); // same missing set, no new request
}

} // namespace
} // namespace korvane
