#include "database/daos/task_dao.h"
#include "features/reports/application/productivity_stats_providers.h"
#include "features/reports/application/stats_range.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/tasks/application/task_calendar_day.h"
#include "shared/providers/database_providers.h"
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
    QDateTime now{QDate(2026, 3, 10), QTime(23, 50)};
    std::shared_ptr<StatsRange> range = std::make_shared<StatsRange>();
    std::shared_ptr<TaskCalendarDay> calendarDay;
    std::shared_ptr<ProductivityStatsSource> source;
};

TEST_F(ProductivityStatsSourceTest, FollowsTheCalendarDayPastMidnight)
{
    completeAt(QStringLiteral("late"), QDateTime(QDate(2026, 3, 10), QTime(23, 40)));
    EXPECT_EQ(stats().completedToday, 1);
    EXPECT_EQ(stats().streak, 1);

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

} // namespace
} // namespace korvane
