// One task write with 10,000 tasks while the lists the app keeps open after its
// first frame are watched (the sidebar's counts and the root state's today, overdue
// and all-open lists feeding its reactions): from the write until every list has
// delivered. Beside it, in the same run: the same write with no list open, and with
// the same lists as plain queries that run again in full (how the lists worked
// before they were kept from the changed rows). Each benchmark fills its own file.
#include "database/daos/task_dao.h"
#include "features/shell/application/app_root_state.h"
#include "features/shell/application/root_clock.h"
#include "features/shell/application/shell_nav_data.h"
#include "support/bench_task_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace korvane;
using namespace korvane::bench;

namespace {

// Runs the queued list updates of the write.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The write the benchmarks time: a task of today's list changes its priority, so
// that it moves within the today, overdue-or-today and all-open lists.
struct Writer
{
    BenchTaskDatabase& bench;
    qint64 priority = 1;

    void write()
    {
        priority = priority == 1 ? 4 : 1;
        bench.dao().updateTaskDetails(bench.todayTaskId(), {.priority = priority});
    }
};

// The root state as the app builds it, with its reactions wired to the lists.
struct RootStateLists
{
    explicit RootStateLists(KorvaneDatabase& db, const QDateTime& now)
        : state(clock, nullptr, AppRootJobs{})
        , today(db.taskDao().watchToday(now))
        , overdue(db.taskDao().watchOverdue(now))
        , all(db.taskDao().watchAllOpen())
    {
        QObject::connect(today.get(), &LiveQueryBase::changed, [this] { state.onTodayTasks(today->value().value()); });
        QObject::connect(overdue.get(), &LiveQueryBase::changed, [this] { state.onOverdueTasks(overdue->value().value()); });
        QObject::connect(all.get(), &LiveQueryBase::changed, [this] { state.onAllTasks(all->value().value()); });
    }

    SystemRootClock clock;
    AppRootState state;
    LiveTaskList today;
    LiveTaskList overdue;
    LiveTaskList all;
};

void BM_WriteAlone(benchmark::State& state)
{
    BenchTaskDatabase bench;
    Writer writer{bench};
    for (auto _ : state) {
        writer.write();
        settle();
    }
}
BENCHMARK(BM_WriteAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteWithAppListsOpen(benchmark::State& state)
{
    BenchTaskDatabase bench;
    ShellNavData nav(bench.db(), QStringLiteral("user-1"), bench.now());
    RootStateLists root(bench.db(), bench.now());
    settle();
    Writer writer{bench};
    for (auto _ : state) {
        writer.write();
        settle();
    }
    state.counters["all_open"] = double(root.all->value().value().size());
    state.counters["inbox"] = double(nav.inboxCount().value_or(-1));
    state.counters["today"] = double(nav.todayCount().value_or(-1));
}
BENCHMARK(BM_WriteWithAppListsOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same lists as full queries, each run again after every write.
void BM_WriteWithFullRerunListsOpen(benchmark::State& state)
{
    BenchTaskDatabase bench;
    KorvaneDatabase& db = bench.db();
    const QString open = QStringLiteral("is_completed = 0 AND deleted_at IS NULL AND +is_archived = 0");
    const QString order = QStringLiteral(" ORDER BY priority, due_date, sort_order, created_at DESC, id");
    const qint64 start = bench.now().date().startOfDay().toMSecsSinceEpoch();
    const qint64 end = bench.now().date().addDays(1).startOfDay().toMSecsSinceEpoch();
    const QList<std::pair<QString, QList<SqlValue>>> queries{
        {QStringLiteral(" AND project_id IS NULL"), {}},
        {QStringLiteral(" AND due_date >= ?1 AND due_date < ?2"), {start, end}},
        {QStringLiteral(" AND due_date < ?1"), {start}},
        {QStringLiteral(" AND due_date >= ?1"), {start}},
        {QStringLiteral(" AND assignee_user_id = 'user-1'"), {}},
        {QStringLiteral(" AND due_date >= ?1 AND due_date < ?2"), {start, end}},
        {QStringLiteral(" AND due_date < ?1"), {start}},
        {QString(), {}},
    };
    std::vector<std::shared_ptr<LiveQuery<QList<TaskEntry>>>> lists;
    for (const auto& [where, arguments] : queries) {
        lists.push_back(db.watch<QList<TaskEntry>>({QStringLiteral("tasks")}, [&db, clause = open + where + order, arguments] {
            return db.select(db.tasks(), QStringLiteral("WHERE ") + clause, arguments);
        }));
    }
    settle();
    Writer writer{bench};
    for (auto _ : state) {
        writer.write();
        settle();
    }
    state.counters["all_open"] = double(lists.back()->value().value().size());
}
BENCHMARK(BM_WriteWithFullRerunListsOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From a write until one list has its new rows.
void runListUpdate(benchmark::State& state, const std::function<LiveTaskList(BenchTaskDatabase&)>& open,
                   const std::function<QString(BenchTaskDatabase&)>& edited)
{
    BenchTaskDatabase bench;
    const LiveTaskList list = open(bench);
    settle();
    const QString id = edited(bench);
    qint64 priority = 1;
    for (auto _ : state) {
        priority = priority == 1 ? 4 : 1;
        const int runs = list->runCount();
        bench.dao().updateTaskDetails(id, {.priority = priority});
        while (list->runCount() == runs)
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list->value().value().size());
    }
    state.counters["rows"] = double(list->value().value().size());
}

void BM_AllVisibleUpdateAfterWrite(benchmark::State& state)
{
    runListUpdate(state, [](BenchTaskDatabase& bench) { return bench.dao().watchAllVisible(); },
                  [](BenchTaskDatabase& bench) { return bench.inboxTaskId(); });
}
BENCHMARK(BM_AllVisibleUpdateAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InboxUpdateAfterWrite(benchmark::State& state)
{
    runListUpdate(state, [](BenchTaskDatabase& bench) { return bench.dao().watchInbox(true); },
                  [](BenchTaskDatabase& bench) { return bench.inboxTaskId(); });
}
BENCHMARK(BM_InboxUpdateAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LabelListUpdateAfterWrite(benchmark::State& state)
{
    runListUpdate(state, [](BenchTaskDatabase& bench) { return bench.dao().watchByLabel(bench.firstLabelId()); },
                  [](BenchTaskDatabase& bench) { return bench.inboxTaskId(); });
}
BENCHMARK(BM_LabelListUpdateAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The reference: the all-visible list read in full once.
void BM_AllVisibleFullRead(benchmark::State& state)
{
    BenchTaskDatabase bench;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bench.db().select(bench.db().tasks(), QStringLiteral("WHERE deleted_at IS NULL AND +is_archived = 0 ORDER BY priority,"
                                                                 " due_date, sort_order, created_at DESC, id")).size());
    }
}
BENCHMARK(BM_AllVisibleFullRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
