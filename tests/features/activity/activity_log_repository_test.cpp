/*
 * Checks the activity log as its readers meet it: a live list of recent entries, entries that
 * share the fate of the transaction around them, and a provider that hands out the repository. The
 * live list is refreshed through the event loop, so events are drained after a write before its
 * value is read.
 */
#include "features/activity/application/activity_log_repository.h"
#include "features/activity/application/activity_log_repository_provider.h"
#include "features/activity/domain/activity_payloads.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

namespace korvane {
namespace {

class ActivityLogRepositoryTest : public test::DatabaseFixture
{
protected:
    ActivityLogRepository m_repository{db()};
};

TEST_F(ActivityLogRepositoryTest, RecentEntriesFollowEveryWriteAndStopAt150)
{
    const auto recent = m_repository.watchRecent();
    test::drainEvents();
    ASSERT_TRUE(recent->value().hasData());
    EXPECT_TRUE(recent->value().value().isEmpty());

    const QString first = m_repository.log(taskTitlePayload(QStringLiteral("Первая")), ActivityEntryType::TaskCreated,
                                           QStringLiteral("t1"));
    test::drainEvents();
    ASSERT_EQ(recent->value().value().size(), 1);
    EXPECT_EQ(recent->value().value().first().id, first);
    EXPECT_EQ(recent->value().value().first().payload, QStringLiteral("{\"title\":\"Первая\"}"));

    // These rows go straight into the table so that their creation times can be chosen.
    db().transaction([&] {
        for (int i = 0; i < 160; ++i) {
            ActivityLogCompanion row = ActivityLogCompanion::insert(QStringLiteral("old-%1").arg(i), QStringLiteral("task_created"),
                                                                    QStringLiteral("{}"));
            // Row i is dated i seconds after the start of 2020: a higher number is newer, yet all
            // are older than the entry logged above.
            row.createdAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(i);
            db().insert(db().activityLog(), row);
        }
    });
    test::drainEvents();
    const QList<ActivityLogEntry> entries = recent->value().value();
    ASSERT_EQ(entries.size(), 150);
    // It was inserted before the others, so coming first shows that the list is sorted by time and
    // not by insertion.
    EXPECT_EQ(entries.first().id, first);
    EXPECT_EQ(entries.at(1).id, QStringLiteral("old-159"));
    // One place goes to the new entry and 149 to old-159 down to old-11; old-10 to old-0 fall off
    // the end.
    EXPECT_EQ(entries.last().id, QStringLiteral("old-11"));
}

TEST_F(ActivityLogRepositoryTest, AnEntryWrittenInAFailedCommandIsRolledBackWithIt)
{
    // The entry is written before the throw, so the empty log below proves that it was undone, not
    // that it was skipped.
    EXPECT_THROW(db().transaction([&] {
        m_repository.log(taskTitlePayload(QStringLiteral("T")), ActivityEntryType::TaskCompleted, QStringLiteral("t1"));
        throw std::runtime_error("the command failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(db().select(db().activityLog()).isEmpty());
}

TEST_F(ActivityLogRepositoryTest, TheProviderGivesOneRepositoryPerScope)
{
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &db());
    const auto repository = scope.read(activityLogRepositoryProvider);
    ASSERT_TRUE(repository);
    EXPECT_EQ(scope.read(activityLogRepositoryProvider), repository);

    // A scope without a database override cannot build the repository, and the read throws.
    ProviderScope missing;
    EXPECT_THROW(missing.read(activityLogRepositoryProvider), UnimplementedError);
}

} // namespace
} // namespace korvane
