// Lists over all of 10,000 tasks (the display pipeline has its own benchmark): one
// search keystroke (query change → new result), and one task write while a filtered
// list over all tasks and search results are watched (write → both lists current).
#include "database/daos/task_dao.h"
#include "features/search/application/search_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"
#include "database/database_providers.h"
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

// A window's scope over a file of its own, with the index of visible tasks loaded.
struct Window
{
    Window()
    {
        scope.overrideWithValue(databaseProvider, &bench.db());
        index = visibleTaskIndexProvider.watch(scope);
        while (!index->isReady())
            QCoreApplication::processEvents();
    }

    BenchTaskDatabase bench;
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
    TaskDao& dao = window.bench.dao();
    // An open task in both lists, so that both change.
    const QString edited = await(filtered).constLast().id;
    qint64 priority = 1;
    for (auto _ : state) {
        priority = priority == 1 ? 4 : 1;
        const int filteredBefore = filteredUpdates;
        const int searchedBefore = searchedUpdates;
        dao.updateTaskDetails(edited, {.priority = priority});
        while (filteredUpdates == filteredBefore || searchedUpdates == searchedBefore)
            QCoreApplication::processEvents();
    }
    state.counters["filtered"] = double(filtered->value().value().size());
    state.counters["searched"] = double(searched->value().value().size());
}
BENCHMARK(BM_WriteWithFilterAndSearchWatched)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A download that changes 1,000 tasks in one commit while the saved filters' lists
// are open, as on the filters screen: commit → every list current.
void BM_DownloadWithFiltersWatched(benchmark::State& state)
{
    Window window;
    const QStringList queries{QStringLiteral("выполнено:нет"), QStringLiteral("п1"), QStringLiteral("п4"),
                              QStringLiteral("без-даты"), QStringLiteral("задача")};
    QList<std::shared_ptr<TaskListProvider>> lists;
    int updates = 0;
    for (const QString& query : queries) {
        lists << filteredTasksProvider.watch(window.scope, query);
        await(lists.constLast());
        QObject::connect(lists.constLast().get(), &LiveValueBase::changed, [&] { ++updates; });
    }
    TaskDao& dao = window.bench.dao();
    const QList<TaskEntry> open = await(lists.constFirst());
    qint64 priority = 1;
    for (auto _ : state) {
        priority = priority == 1 ? 4 : 1;
        const int before = updates;
        window.bench.db().transaction([&] {
            for (qsizetype i = 0; i < 1000 && i < open.size(); ++i)
                dao.updateTaskDetails(open.at(i * 7 % open.size()).id, {.priority = priority});
        });
        // Every list holds some of the changed tasks.
        while (updates < before + int(lists.size()))
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DownloadWithFiltersWatched)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
