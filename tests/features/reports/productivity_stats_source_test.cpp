/*
 * Runs the live statistics source against a test database and checks that its snapshot follows
 * changes of day, range, reset instant and stored rows. A test writes rows or moves the clock,
 * then calls stats(), which drains the event loop and reads the current snapshot. The source and
 * the calendar day share one clock, the fixture's now.
 */
#include "database/daos/activity_log_dao.h"
#include "database/daos/task_dao.h"
#include "features/reports/application/productivity_stats_providers.h"
#include "features/reports/application/stats_range.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_calendar_day.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"
#include "support/temp_database.h"

namespace korvane {
namespace {

// The live statistics on a database, with a clock the test moves.
class ProductivityStatsSourceTest : public test::DatabaseFixture
{
protected:
    ProductivityStatsSourceTest()
    {
        // Must come before the scope is read below, so that providers needing a database find the
        // fixture's.
        scope.overrideWithValue(databaseProvider, &db());
        calendarDay = std::make_shared<TaskCalendarDay>([this] { return now; });
        source = std::make_shared<ProductivityStatsSource>(db(), scope.read(appSettingsProvider), range, calendarDay,
                                                           [] { return std::optional<QString>(); }, [this] { return now; });
    }

    void completeAt(const QString& id, const QDateTime& at)
    {
        TasksCompanion task = TasksCompanion::insert(id, id);
        task.isCompleted = Value<bool>(true);
        task.completedAt = Value<QDateTime>(at);
        db().taskDao().createTask(task, {});
    }

    const ProductivityStats& stats()
    {
        test::drainEvents();
        EXPECT_TRUE(source->value().hasData());
        return source->value().value();
    }

    ProviderScope scope;
    // Ten minutes before midnight on a Tuesday. The clock lambdas capture this and read the field
    // on every call, so assigning to it moves time for the source and the calendar day together.
    QDateTime now{QDate(2026, 3, 10), QTime(23, 50)};
    std::shared_ptr<StatsRange> range = std::make_shared<StatsRange>();
    std::shared_ptr<TaskCalendarDay> calendarDay;
    // Declared last, so this reference is released first, while the clock field the callbacks read
    // still exists.
    std::shared_ptr<ProductivityStatsSource> source;
};

TEST_F(ProductivityStatsSourceTest, FollowsTheCalendarDayPastMidnight)
{
    completeAt(QStringLiteral("late"), QDateTime(QDate(2026, 3, 10), QTime(23, 40)));
    EXPECT_EQ(stats().completedToday, 1);
    EXPECT_EQ(stats().streak, 1);

    // The clock moves before the signal: a rebuild set off by dayChanged reads now and would
    // otherwise still see 10 March.
    now = QDateTime(QDate(2026, 3, 11), QTime(0, 5));
    Q_EMIT calendarDay->dayChanged();
    EXPECT_EQ(stats().completedToday, 0);
    EXPECT_EQ(stats().daily.last().day, QDate(2026, 3, 11));
    EXPECT_EQ(stats().streak, 0);
    EXPECT_EQ(stats().completedThisWeek, 1); // Monday 9 March starts the week
}

TEST_F(ProductivityStatsSourceTest, ResetAndRangeRebuildTheSnapshot)
{
    completeAt(QStringLiteral("before"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    EXPECT_EQ(stats().completedToday, 1);
    range->setDays(30);
    EXPECT_EQ(stats().daily.size(), 30);

    scope.read(settingsControllerProvider)->resetReports(); // stores the real current time
    EXPECT_EQ(stats().completedToday, 0);
    EXPECT_EQ(stats().overdueCount, 0);
}

TEST_F(ProductivityStatsSourceTest, LoggedAdvancesCountWhetherNewOrArrivingLate)
{
    // Writes the log row directly, setting no task or user on it; such an advance still counts.
    const auto advance = [this](const QString& id, const QDateTime& at) {
        ActivityLogCompanion row = ActivityLogCompanion::insert(id, QStringLiteral("recurring_task_advanced"), QStringLiteral("{}"));
        row.createdAt = Value<QDateTime>(at);
        db().insert(db().activityLog(), row);
    };
    advance(QStringLiteral("a1"), QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    EXPECT_EQ(stats().completedToday, 1);
    // Written now, and another at the very same moment.
    advance(QStringLiteral("a2"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    // Same createdAt as a2 under another id. Both must count, so time alone cannot identify a row.
    advance(QStringLiteral("a3"), QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    // Dated 1 March, outside today, so this task write leaves completedToday alone and only gives
    // the source a task change to react to. The later nudges do the same.
    completeAt(QStringLiteral("nudge"), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    EXPECT_EQ(stats().completedToday, 3);
    // A row from another device, older than everything read so far.
    advance(QStringLiteral("a0"), QDateTime(QDate(2026, 3, 10), QTime(7, 0)));
    completeAt(QStringLiteral("nudge2"), QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    EXPECT_EQ(stats().completedToday, 4);
    // One removed: the total shrinks and everything is read again.
    db().deleteWhere(db().activityLog(), QStringLiteral("id = ?1"), {QStringLiteral("a2")});
    // Of a0 to a3 three remain, so the count must fall from 4 to 3 and not keep the deleted row.
    completeAt(QStringLiteral("nudge3"), QDateTime(QDate(2026, 3, 1), QTime(11, 0)));
    EXPECT_EQ(stats().completedToday, 3);
}

} // namespace
} // namespace korvane
