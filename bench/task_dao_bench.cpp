// Task lists over 10,000 tasks and 50 labels: a watched list re-run after a write
// (write → new result delivered), creating a task with two labels, and the labels
// of every visible task at once.
#include "database/daos/task_dao.h"
#include "database/uuid.h"
#include "support/bench_task_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace korvane;
using namespace korvane::bench;

namespace {

// Each benchmark fills a file of its own: none measures what another left behind.
std::unique_ptr<BenchTaskDatabase> g_bench;

BenchTaskDatabase& bench()
{
    return *g_bench;
}

// Runs `body` on a freshly filled file.
template<typename Body>
void withFreshFile(Body body)
{
    g_bench = std::make_unique<BenchTaskDatabase>();
    body();
    g_bench.reset();
}

template<typename T>
void awaitRun(const std::shared_ptr<LiveQuery<T>>& query, int runsBefore)
{
    while (query->runCount() == runsBefore)
        QCoreApplication::processEvents();
}

// Edits one task of the list and waits until the list has delivered its new result.
void runListAfterWrite(benchmark::State& state, const LiveTaskList& list, const QString& editedId)
{
    TaskDao& dao = bench().dao();
    awaitRun(list, 0);
    qint64 priority = 1;
    for (auto _ : state) {
        priority = priority == 1 ? 4 : 1;
        const int runs = list->runCount();
        dao.updateTaskDetails(editedId, {.priority = priority});
        awaitRun(list, runs);
        benchmark::DoNotOptimize(list->value().value().size());
    }
    state.counters["rows"] = double(list->value().value().size());
}

void BM_WatchTodayAfterWrite(benchmark::State& state)
{
    withFreshFile([&] {
        runListAfterWrite(state, bench().dao().watchToday(bench().now(), true), bench().todayTaskId());
    });
}
BENCHMARK(BM_WatchTodayAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WatchInboxAfterWrite(benchmark::State& state)
{
    withFreshFile([&] {
        runListAfterWrite(state, bench().dao().watchInbox(), bench().inboxTaskId());
    });
}
BENCHMARK(BM_WatchInboxAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WatchAllVisibleAfterWrite(benchmark::State& state)
{
    withFreshFile([&] {
        runListAfterWrite(state, bench().dao().watchAllVisible(), bench().inboxTaskId());
    });
}
BENCHMARK(BM_WatchAllVisibleAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CreateTaskWithTwoLabels(benchmark::State& state)
{
    withFreshFile([&] {
        TaskDao& dao = bench().dao();
        int i = 0;
        for (auto _ : state) {
            TasksCompanion task = TasksCompanion::insert(newUuid(), QStringLiteral("Новая задача"));
            task.dueDate = bench().now();
            ++i;
            dao.createTask(task, {labelName(i % kLabels), labelName((i + 7) % kLabels)});
        }
    });
}
BENCHMARK(BM_CreateTaskWithTwoLabels)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LabelsForAllVisibleTasks(benchmark::State& state)
{
    withFreshFile([&] {
        TaskDao& dao = bench().dao();
        const auto visible = dao.watchAllVisible();
        awaitRun(visible, 0);
        QStringList ids;
        for (const TaskEntry& task : visible->value().value())
            ids << task.id;
        for (auto _ : state)
            benchmark::DoNotOptimize(dao.labelsForTasks(ids).size());
        state.counters["tasks"] = double(ids.size());
    });
}
BENCHMARK(BM_LabelsForAllVisibleTasks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
