// The habits table with 50 habits and three years of marks: building and painting its
// first frame, and repainting after one day's mark is toggled. Beside them, measured in
// the same run: a repaint with no write (the floor of a toggle) and one full read of
// every mark's day and value (what each toggle paid when the marks were read again in full). Each case
// builds its own data.
#include "database/daos/habit_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/habits/application/habit_controller.h"
#include "features/habits/application/habit_providers.h"
#include "features/habits/domain/date_key.h"
#include "features/habits/presentation/habit_table_view.h"
#include "features/habits/presentation/habits_screen.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/database_providers.h"
#include "support/bench_settle.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <random>

namespace korvane {
namespace {

constexpr int kHabits = 50;
// With 50 habits and a 0.6 chance per day, 1,095 days come to about 32,850 marks (50 × 1,095 ×
// 0.6).
constexpr int kDays = 3 * 365;

// Member order matters: the connection is built on `sync` and `db` on the connection, while
// `scope` is handed a bare pointer to `db`. Members are destroyed in reverse, so the scope goes
// before the database it points to.
struct HabitBenchData
{
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    std::unique_ptr<KorvaneDatabase> db = std::make_unique<KorvaneDatabase>(*connection);
    ProviderScope scope;
    QString firstHabit;

    HabitBenchData()
    {
        scope.overrideWithValue(databaseProvider, db.get());
        // The fixed seed repeats the same pattern of marked and unmarked days on each run; only
        // the dates move, since they count back from today.
        std::mt19937 generator(3);
        std::bernoulli_distribution done(0.6);
        const QDate today = QDate::currentDate();
        // One transaction around all the inserts spares a commit for each of the tens of thousands
        // of marks.
        db->transaction([&] {
            for (int h = 0; h < kHabits; ++h) {
                HabitsCompanion habit = HabitsCompanion::insert(QStringLiteral("habit-%1").arg(h), QStringLiteral("Привычка %1").arg(h));
                // Habits 0, 3, … 48 get type 1, which makes 17 of them; the other 33 get type 0.
                habit.type = h % 3 == 0 ? 1 : 0;
                habit.unit = QStringLiteral("км");
                habit.target = 5;
                habit.sortOrder = h;
                db->insert(db->habits(), habit);
                for (int day = 0; day < kDays; ++day) {
                    if (done(generator))
                        db->habitDao().setMark(QStringLiteral("habit-%1").arg(h), dateKeyFor(today.addDays(-day)), 3.0);
                }
            }
        });
        // A habit of type 0, as 1 % 3 is not 0.
        firstHabit = QStringLiteral("habit-1");
    }
};

using bench::settle;

// The data is built once, outside the timed loop, but each iteration makes a new screen, so its
// construction and its destruction are both timed.
void BM_HabitsTableFirstFrame(benchmark::State& state)
{
    HabitBenchData bench;
    for (auto _ : state) {
        HabitsScreen screen(bench.scope);
        screen.resize(1000, 800);
        screen.show();
        settle([&] { return screen.table()->habitCount() == kHabits; });
        const QPixmap frame = screen.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
    }
}
BENCHMARK(BM_HabitsTableFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HabitsTableMarkToggle(benchmark::State& state)
{
    HabitBenchData bench;
    HabitsScreen screen(bench.scope);
    screen.resize(1000, 800);
    screen.show();
    settle([&] { return screen.table()->habitCount() == kHabits; });
    HabitController& controller = *bench.scope.read(habitControllerProvider);
    auto marks = bench.scope.read(habitMarksProvider);
    double value = 0;
    for (auto _ : state) {
        int changes = 0;
        // Connected before the toggle, so a change signalled during the call itself is counted
        // too.
        auto connection = QObject::connect(marks.get(), &LiveValueBase::changed, [&] { ++changes; });
        // The result becomes the value passed to the next toggle, 1.0 for true and 0.0 for false.
        value = controller.toggleMark(QDateTime::currentDateTime(), bench.firstHabit, value) ? 1.0 : 0.0;
        settle([&] { return changes > 0; });
        // repaint() paints before it returns, whereas update() would only queue the paint and
        // leave it outside the measured work.
        screen.table()->viewport()->repaint();
        // The lambda holds a reference to `changes`, which ends with this iteration, so the
        // connection must not outlive it.
        QObject::disconnect(connection);
    }
}
BENCHMARK(BM_HabitsTableMarkToggle)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HabitsTableRepaintOnly(benchmark::State& state)
{
    HabitBenchData bench;
    HabitsScreen screen(bench.scope);
    screen.resize(1000, 800);
    screen.show();
    settle([&] { return screen.table()->habitCount() == kHabits; });
    for (auto _ : state)
        screen.table()->viewport()->repaint();
}
BENCHMARK(BM_HabitsTableRepaintOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadEveryMark(benchmark::State& state)
{
    HabitBenchData bench;
    const auto all = bench.db->habitDao().watchAllDayValues();
    // The first read finishes here, before timing starts.
    settle([&] { return all->value().hasData(); });
    for (auto _ : state) {
        // Taken before invalidate(), so the wait ends only on a run counted after this point: from
        // 1, it waits for 2.
        const int runs = all->runCount();
        all->invalidate();
        settle([&] { return all->runCount() > runs; });
    }
}
BENCHMARK(BM_ReadEveryMark)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace korvane
