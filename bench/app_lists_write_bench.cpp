// One task write with 10,000 tasks while the lists the app keeps open after its
// first frame are watched (the sidebar's counts, the root state's today, overdue
// and all-open lists feeding its reactions, and the Today screen's own lists): from
// the write until every list has delivered. Beside it, in the same run: the same write with no list open, and with
// the same lists as plain queries that run again in full (how the lists worked
// before they were kept from the changed rows). Each benchmark fills its own file.
#include "database/daos/task_dao.h"
#include "features/shell/application/app_root_state.h"
#include "features/shell/application/open_task_schedules.h"
#include "features/shell/application/root_clock.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/tasks/application/task_list_providers.h"
#include "database/database_providers.h"
#include "shared/providers/provider_scope.h"
#include "support/bench_settle.h"
#include "support/bench_task_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace korvane;
using namespace korvane::bench;

namespace {

// Lists of tasks that show the written task show it at its new priority.
bool showsPriority(const AsyncValue<QList<TaskEntry>>& list, const QString& taskId, qint64 priority)
{
    if (!list.hasData())
        return false;
    for (const TaskEntry& task : list.value()) {
        if (task.id == taskId)
            return task.priority == priority;
    }
    return true;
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

// The written task's rows as the open lists hold them; each list in `queries` must
// also have run since the write (a list that does not show the task shows no change).
struct Deliveries
{
    std::vector<std::function<const AsyncValue<QList<TaskEntry>>&()>> lists;
    std::vector<LiveQueryBase*> queries;
    std::vector<int> runsBefore;

    void beforeWrite()
    {
        runsBefore.clear();
        for (const LiveQueryBase* query : queries)
            runsBefore.push_back(query->runCount());
    }

    void settleAfter(const Writer& writer)
    {
        settle([&] {
            for (size_t i = 0; i < queries.size(); ++i) {
                if (queries[i]->runCount() == runsBefore[i])
                    return false;
            }
            for (const auto& list : lists) {
                if (!showsPriority(list(), writer.bench.todayTaskId(), writer.priority))
                    return false;
            }
            return true;
        });
    }
};

// The root state as the app builds it, with its reactions wired to the lists.
struct RootStateLists
{
    explicit RootStateLists(KorvaneDatabase& db, const QDateTime& now)
        : state(clock, nullptr, AppRootJobs{})
        , today(db.taskDao().watchToday(now))
        , overdue(db.taskDao().watchOverdue(now))
        , schedules(watchOpenTaskSchedules(db))
    {
        QObject::connect(today.get(), &LiveQueryBase::changed, [this] { state.onTodayTasks(today->value().value()); });
        QObject::connect(overdue.get(), &LiveQueryBase::changed, [this] { state.onOverdueTasks(overdue->value().value()); });
        QObject::connect(schedules.get(), &LiveQueryBase::changed, [this] { state.onTaskSchedules(schedules->value().value()); });
    }

    SystemRootClock clock;
    AppRootState state;
    LiveTaskList today;
    LiveTaskList overdue;
    LiveTaskSchedules schedules;
};

void BM_WriteAlone(benchmark::State& state)
{
    BenchTaskDatabase bench;
    Writer writer{bench};
    for (auto _ : state) {
        writer.write();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_WriteAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteWithAppListsOpen(benchmark::State& state)
{
    BenchTaskDatabase bench;
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &bench.db());
    ShellNavData nav(scope, QStringLiteral("user-1"));
    RootStateLists root(bench.db(), bench.now());
    // The Today screen's own lists, as it opens them.
    const auto today = scope.read(todayTasksProvider);
    const auto overdue = scope.read(overdueTasksProvider);
    const auto completed = scope.read(completedTodayProvider);
    Deliveries deliveries;
    for (const auto& list : {today, overdue, completed})
        deliveries.lists.push_back([list]() -> const AsyncValue<QList<TaskEntry>>& { return list->value(); });
    for (const LiveTaskList& list : {root.today, root.overdue}) {
        deliveries.lists.push_back([list]() -> const AsyncValue<QList<TaskEntry>>& { return list->value(); });
        deliveries.queries.push_back(list.get());
    }
    // The schedules change with no priority: that they ran again is enough.
    deliveries.queries.push_back(root.schedules.get());
    settle([&] { return nav.hasSettled() && today->value().hasData() && overdue->value().hasData()
                                && completed->value().hasData() && root.schedules->value().hasData(); });
    Writer writer{bench};
    for (auto _ : state) {
        deliveries.beforeWrite();
        writer.write();
        deliveries.settleAfter(writer);
    }
    state.counters["all_open"] = double(root.schedules->value().value().size());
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
    Deliveries deliveries;
    for (const auto& [where, arguments] : queries) {
        lists.push_back(db.watch<QList<TaskEntry>>({QStringLiteral("tasks")}, [&db, clause = QString(open + where + order), arguments] {
            return db.select(db.tasks(), QStringLiteral("WHERE ") + clause, arguments);
        }));
        deliveries.queries.push_back(lists.back().get());
        deliveries.lists.push_back([list = lists.back()]() -> const AsyncValue<QList<TaskEntry>>& { return list->value(); });
    }
    settle([&] { return std::all_of(lists.begin(), lists.end(), [](const auto& list) { return list->value().hasData(); }); });
    Writer writer{bench};
    for (auto _ : state) {
        deliveries.beforeWrite();
        writer.write();
        deliveries.settleAfter(writer);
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
    settle([&] { return list->value().hasData(); });
    const QString id = edited(bench);
    qint64 priority = 1;
    for (auto _ : state) {
        priority = priority == 1 ? 4 : 1;
        const int runs = list->runCount();
        bench.dao().updateTaskDetails(id, {.priority = priority});
        settle([&] { return list->runCount() != runs; });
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
