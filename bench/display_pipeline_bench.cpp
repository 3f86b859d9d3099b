// The display pipeline over all visible tasks of 10,000 (completed ones included),
// for every sort × grouping × showCompleted: drop the completed unless shown, sort,
// group, each task copied once into its group. The reference beside it is one plain
// copy of the same list. The input is read once from a file of this benchmark's own
// and never written.
#include "database/daos/task_dao.h"
#include "features/display/domain/display_pipeline.h"
#include "support/bench_task_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace korvane;
using namespace korvane::bench;

namespace {

struct ScreenInput
{
    QList<TaskEntry> tasks;
    TaskLabelNames labels;
};

template<typename T>
const T& await(const std::shared_ptr<LiveQuery<T>>& query)
{
    while (!query->value().hasData())
        QCoreApplication::processEvents();
    return query->value().value();
}

const ScreenInput& screenInput()
{
    static const ScreenInput input = [] {
        BenchTaskDatabase bench;
        return ScreenInput{await(bench.dao().watchAllVisible()), await(bench.dao().watchAllTaskLabelNames())};
    }();
    return input;
}

const QList<DisplaySortBy> kSorts{DisplaySortBy::Manual, DisplaySortBy::Smart,    DisplaySortBy::Name,
                                  DisplaySortBy::DueDate, DisplaySortBy::Priority, DisplaySortBy::CreatedAt};
const QList<DisplayGroupBy> kGroups{DisplayGroupBy::None, DisplayGroupBy::Label, DisplayGroupBy::DueDate,
                                    DisplayGroupBy::Priority, DisplayGroupBy::Project};

void BM_DisplayPipeline(benchmark::State& state)
{
    const ScreenInput& input = screenInput();
    DisplayOptions options;
    options.sortBy = kSorts.at(state.range(0));
    options.groupBy = kGroups.at(state.range(1));
    options.showCompleted = state.range(2) != 0;
    const ProjectNaming naming = [](const std::optional<QString>& id) { return id.value_or(QStringLiteral("Входящие")); };
    const QDate today = QDate::currentDate();
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<GroupedTasks> groups = applyDisplayPipeline(input.tasks, options, input.labels, naming, today);
        shown = 0;
        for (const GroupedTasks& group : groups)
            shown += group.tasks.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_DisplayPipeline)
    ->ArgNames({"sort", "group", "completed"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CopyOfTheList(benchmark::State& state)
{
    const ScreenInput& input = screenInput();
    for (auto _ : state) {
        QList<TaskEntry> copy;
        copy.reserve(input.tasks.size());
        for (const TaskEntry& task : input.tasks)
            copy.append(task);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyOfTheList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
