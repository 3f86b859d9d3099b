// Lists over all of 10,000 tasks: the display pipeline (filter, sort, group), one
// search keystroke (query change → new result), and one task write while a filtered
// list over all tasks and search results are watched (write → both lists current).
#include "database/daos/task_dao.h"
#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/search/application/search_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"
#include "shared/providers/database_providers.h"
#include "support/bench_task_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace korvane;
using namespace korvane::bench;

namespace {

template<typename T>
const T& await(const std::shared_ptr<LiveQuery<T>>& query)
{
    while (!query->value().hasData())
        QCoreApplication::processEvents();
    return query->value().value();
}

template<typename T>
const T& await(const std::shared_ptr<LiveValue<T>>& live)
{
    while (!live->value().hasData())
        QCoreApplication::processEvents();
    return live->value().value();
}

// The visible tasks and their label names, as a list screen holds them.
struct ScreenInput
{
    QList<TaskEntry> tasks;
    TaskLabelNames labels;
};

const ScreenInput& screenInput()
{
    static const ScreenInput input = [] {
        TaskDao& dao = benchTaskDatabase().dao();
        return ScreenInput{await(dao.watchAllVisible()), await(dao.watchAllTaskLabelNames())};
    }();
    return input;
}

void runPipeline(benchmark::State& state, const DisplayOptions& options)
{
    const ScreenInput& input = screenInput();
    const ProjectNaming naming = [](const std::optional<QString>& id) { return id.value_or(QStringLiteral("Входящие")); };
    for (auto _ : state) {
        const QList<TaskEntry> filtered = applyDisplayFilters(input.tasks, options, input.labels);
        const QList<TaskEntry> sorted = applyDisplaySort(filtered, options);
        benchmark::DoNotOptimize(applyDisplayGroup(sorted, options, input.labels, naming).size());
    }
    state.counters["tasks"] = double(input.tasks.size());
}

void BM_DisplayPipelineSmartByDueDate(benchmark::State& state)
{
    DisplayOptions options;
    options.sortBy = DisplaySortBy::Smart;
    options.groupBy = DisplayGroupBy::DueDate;
    runPipeline(state, options);
}
BENCHMARK(BM_DisplayPipelineSmartByDueDate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DisplayPipelineLabelFilterByLabel(benchmark::State& state)
{
    DisplayOptions options;
    options.labelFilter = labelName(3);
    options.priorityFilter = DisplayPriorityFilter::P2;
    options.sortBy = DisplaySortBy::Name;
    options.groupBy = DisplayGroupBy::Label;
    runPipeline(state, options);
}
BENCHMARK(BM_DisplayPipelineLabelFilterByLabel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DisplayPipelineNameSortByProject(benchmark::State& state)
{
    DisplayOptions options;
    options.sortBy = DisplaySortBy::Name;
    options.groupBy = DisplayGroupBy::Project;
    runPipeline(state, options);
}
BENCHMARK(BM_DisplayPipelineNameSortByProject)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A window's scope over the bench file, with the index of visible tasks loaded.
struct Window
{
    Window()
    {
        scope.overrideWithValue(databaseProvider, &benchTaskDatabase().db());
        index = visibleTaskIndexProvider.watch(scope);
        while (!index->isReady())
            QCoreApplication::processEvents();
    }

    ProviderScope scope;
    std::shared_ptr<VisibleTaskIndex> index;
};

void BM_SearchKeystroke(benchmark::State& state)
{
    Window window;
    const QStringList typed{QStringLiteral("задача номер 1"), QStringLiteral("задача номер 12"),
                            QStringLiteral("задача номер 123"), QStringLiteral("п1 задача")};
    std::shared_ptr<LiveValue<QList<TaskEntry>>> shown;
    qsizetype found = 0;
    int keystroke = 0;
    for (auto _ : state) {
        shown = searchResultsProvider.watch(window.scope, {typed.at(keystroke++ % typed.size()), SearchCompletionFilter::Active});
        found += await(shown).size();
    }
    state.counters["results"] = double(found) / double(keystroke);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteWithFilterAndSearchWatched(benchmark::State& state)
{
    Window window;
    const auto filtered = filteredTasksProvider.watch(window.scope, QStringLiteral("выполнено:нет"));
    const auto searched = searchResultsProvider.watch(window.scope, {QStringLiteral("задача"), SearchCompletionFilter::All});
    await(searched);
    int filteredUpdates = 0;
    int searchedUpdates = 0;
    QObject::connect(filtered.get(), &LiveValueBase::changed, [&] { ++filteredUpdates; });
    QObject::connect(searched.get(), &LiveValueBase::changed, [&] { ++searchedUpdates; });
    TaskDao& dao = benchTaskDatabase().dao();
    // An open task in both lists, so that both change.
    const QString edited = await(filtered).constLast().id;
    qint64 priority = 1;
    for (auto _ : state) {
        priority = priority == 1 ? 4 : 1;
        const int filteredBefore = filteredUpdates;
        const int searchedBefore = searchedUpdates;
        dao.updateTaskDetails(edited, {.priority = taskPriorityFromValue(priority)});
        while (filteredUpdates == filteredBefore || searchedUpdates == searchedBefore)
            QCoreApplication::processEvents();
    }
    state.counters["filtered"] = double(filtered->value().value().size());
    state.counters["searched"] = double(searched->value().value().size());
}
BENCHMARK(BM_WriteWithFilterAndSearchWatched)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
