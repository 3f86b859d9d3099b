// The display pipeline as a list screen runs it over all tasks of an account with
// 10,000 open tasks and 5,000 completed ones, for every sort × grouping ×
// showCompleted: the screen's open list (or its list with the completed ones), its
// label names, filter, one sort, one grouping, into positions in the list, with the
// cache the screen keeps from one build to the next; the first build, truly cold
// (the shared cache empty each time), is measured apart in all 60 combinations and
// the worst of them printed against its budget at the end. The reference beside them is one plain copy of the list
// with the completed tasks. The input is read once from a file of this benchmark's own
// and never written.
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/display/domain/display_pipeline.h"
#include "features/display/domain/display_pipeline_cache.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/bench_database_file.h"
#include "support/bench_budget.h"
#include "support/shared_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <thread>

using namespace korvane;

namespace {

constexpr int kOpenTasks = 10'000;
constexpr int kCompletedTasks = 5'000;
constexpr int kArchivedTasks = 500;
constexpr int kProjects = 20;

// Titles as people write them: a verb, what it is about, sometimes a detail; in
// Russian with some Latin, in upper or lower case, some repeated.
QString titleFor(QRandomGenerator& random)
{
    static const QStringList verbs{"Позвонить", "купить", "Написать", "отправить", "Проверить", "Подготовить",
                                   "обсудить", "Оплатить", "Забрать", "записаться", "Review", "fix", "Обновить",
                                   "Прочитать", "сделать", "Заказать", "Согласовать", "Ёлку"};
    static const QStringList objects{"маме", "отчёт за квартал", "молоко и хлеб", "договор с подрядчиком",
                                     "презентацию", "счёт за интернет", "посылку", "к врачу", "PR #", "билеты",
                                     "план на неделю", "Ивану Петровичу", "bug в синхронизации", "ёлочные игрушки",
                                     "ТЗ для дизайнера", "статью про Qt", "квартплату", "release notes"};
    QString title = verbs.at(random.bounded(verbs.size())) + QLatin1Char(' ') + objects.at(random.bounded(objects.size()));
    if (title.endsWith(QLatin1Char('#')))
        title += QString::number(100 + random.bounded(900));
    else if (random.bounded(3) == 0)
        title += QStringLiteral(" до ") + QString::number(1 + random.bounded(28));
    return title;
}

// One account in a file of its own: open, completed and archived tasks over 20
// projects and the inbox; due dates spread over four months around today, a third
// undated; a few deadlines; up to three of 30 labels each, most tasks with none or one.
class DisplayBenchAccount
{
public:
    DisplayBenchAccount()
    {
        fill();
    }

    TaskDao& dao() { return m_db.taskDao(); }

private:
    void fill()
    {
        static const QStringList labelNames{
            "работа", "дом", "срочно", "Здоровье", "покупки", "звонки", "финансы", "семья", "учёба", "Дача",
            "машина", "документы", "спорт", "Идеи", "книги", "поездки", "подарки", "врачи", "встречи", "Qt",
            "код", "дизайн", "клиенты", "отчёты", "почта", "ремонт", "кошка", "праздники", "Хобби", "ждёт"};
        QRandomGenerator random(42);
        const QDateTime now(QDate::currentDate(), QTime(12, 0));
        QStringList labelIds;
        m_db.transaction([&] {
            for (const QString& name : labelNames) {
                labelIds << newUuid();
                m_db.insert(m_db.labels(), LabelsCompanion::insert(labelIds.last(), name));
            }
            const int total = kOpenTasks + kCompletedTasks + kArchivedTasks;
            for (int i = 0; i < total; ++i) {
                const QString id = newUuid();
                TasksCompanion task = TasksCompanion::insert(id, titleFor(random));
                task.priority = qint64(1 + random.bounded(4));
                task.sortOrder = qint64(random.bounded(total));
                task.createdAt = now.addSecs(-qint64(random.bounded(400 * 24 * 60)) * 60);
                if (random.bounded(10) != 0)
                    task.projectId = QStringLiteral("project-%1").arg(random.bounded(kProjects));
                if (random.bounded(3) != 0)
                    task.dueDate = QDateTime(now.date().addDays(random.bounded(-60, 60)),
                                             random.bounded(2) == 0 ? QTime(0, 0) : QTime(9 + random.bounded(10), 0));
                if (random.bounded(12) == 0)
                    task.deadline = QDateTime(now.date().addDays(random.bounded(-10, 30)), QTime(0, 0));
                if (i >= kOpenTasks) {
                    task.isCompleted = true;
                    task.completedAt = now.addDays(-random.bounded(300));
                }
                task.isArchived = i >= kOpenTasks + kCompletedTasks;
                m_db.insert(m_db.tasks(), task);
                const int roll = random.bounded(10);
                const int labels = roll < 4 ? 0 : (roll < 8 ? 1 : (roll < 9 ? 2 : 3));
                for (int n = 0; n < labels; ++n) {
                    const QString labelId = labelIds.at(random.bounded(labelIds.size()));
                    m_db.insert(m_db.taskLabels(), TaskLabelsCompanion::insert(newUuid(), id, labelId),
                                InsertMode::InsertOrIgnore);
                }
            }
        });
        m_file.sync().complete(*m_file.sync().nextCrudBatch(1'000'000));
    }

    bench::BenchDatabaseFile m_file;

    KorvaneDatabase& m_db = m_file.db();
};

// What a list screen over all tasks holds: its open list, its list with the
// completed tasks, and every task's label names.
struct ScreenInput
{
    QList<TaskEntry> open;
    QList<TaskEntry> withCompleted;
    TaskLabelNames labels;
};

template<typename T>
T await(const std::shared_ptr<LiveQuery<T>>& query)
{
    while (!query->value().hasData())
        QCoreApplication::processEvents();
    return query->value().value();
}

const ScreenInput& screenInput()
{
    static const ScreenInput input = [] {
        DisplayBenchAccount account;
        return ScreenInput{await(account.dao().watchAllOpen(false)), await(account.dao().watchAllOpen(true)),
                           await(account.dao().watchAllTaskLabelNames())};
    }();
    return input;
}

const QList<DisplaySortBy> kSorts{DisplaySortBy::Manual, DisplaySortBy::Smart,    DisplaySortBy::Name,
                                  DisplaySortBy::DueDate, DisplaySortBy::Priority, DisplaySortBy::CreatedAt};
const QList<DisplayGroupBy> kGroups{DisplayGroupBy::None, DisplayGroupBy::Label, DisplayGroupBy::DueDate,
                                    DisplayGroupBy::Priority, DisplayGroupBy::Project};

// The sort, grouping and completed flag of a case's arguments.
DisplayOptions optionsOf(const benchmark::State& state)
{
    DisplayOptions options;
    options.sortBy = kSorts.at(state.range(0));
    options.groupBy = kGroups.at(state.range(1));
    options.showCompleted = state.range(2) != 0;
    return options;
}

const ProjectNaming naming = [](const std::optional<QString>& id) { return id.value_or(QStringLiteral("Входящие")); };

void BM_DisplayPipeline(benchmark::State& state)
{
    const ScreenInput& input = screenInput();
    const DisplayOptions options = optionsOf(state);
    const QList<TaskEntry>& tasks = options.showCompleted ? input.withCompleted : input.open;
    const QDate today = QDate::currentDate();
    // The screen keeps its cache from one run to the next.
    DisplayPipelineCache cache;
    qsizetype shown = 0;
    for (auto _ : state) {
        const std::vector<GroupedPositions> groups = applyDisplayPipelinePositions(tasks, options, input.labels, naming,
                                                                                   today, false, &cache);
        shown = 0;
        for (const GroupedPositions& group : groups)
            shown += qsizetype(group.positions.size());
        benchmark::DoNotOptimize(shown);
    }
    state.counters["shown"] = double(shown);
}
// 60 combinations of five repetitions: a twentieth of a second each, not the default
// half, keeps the binary's run to about a minute; a warm build takes under 2 ms.
constexpr double kSecondsPerRepetition = 0.05;

BENCHMARK(BM_DisplayPipeline)
    ->ArgNames({"sort", "group", "completed"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kSecondsPerRepetition)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

constexpr double kFirstRunBudgetMs = 5.0;

// Each combination's cold first build over its repetitions: mean ms and ratio to the
// plain copy. The slowest median is printed once the benchmarks ran.
using FirstRuns = std::map<std::string, std::vector<std::pair<double, double>>>;

void printWorstFirstRun(const FirstRuns& runs)
{
    std::string worstName;
    double worstMs = 0;
    double worstCopy = 0;
    for (const auto& [name, repetitions] : runs) {
        std::vector<double> ms;
        std::vector<double> copy;
        for (const auto& [mean, ratio] : repetitions) {
            ms.push_back(mean);
            copy.push_back(ratio);
        }
        if (bench::median(ms) > worstMs) {
            worstName = name;
            worstMs = bench::median(ms);
            worstCopy = bench::median(copy);
        }
    }
    if (worstName.empty())
        return;
    std::printf("\n== display pipeline, cold first build: worst of the %zu combinations %s: %.2f ms, "
                "budget %.0f ms (x%.2f), ",
                runs.size(), worstName.c_str(), worstMs, kFirstRunBudgetMs, worstMs / kFirstRunBudgetMs);
    if (worstCopy > 0)
        std::printf("x%.2f the plain copy\n", worstCopy);
    else
        std::printf("the plain copy not measured in this run (BM_CopyOfTheList)\n");
}

FirstRuns& firstRuns()
{
    static FirstRuns* const runs = [] {
        auto* made = new FirstRuns;
        bench::destroyBeforeApplication([made] {
            printWorstFirstRun(*made);
            delete made;
        });
        return made;
    }();
    return *runs;
}

// A screen's first build, in each of the 60 combinations: with no cache of its own, as
// Today, Upcoming and a project build, and truly cold: each build runs on a thread of
// its own, so the cache the screens without one share per thread starts empty every
// time (no title lower-cased, no label read before). Beside it the plain copy of the list.
void BM_DisplayPipelineFirstRun(benchmark::State& state)
{
    const ScreenInput& input = screenInput();
    const DisplayOptions options = optionsOf(state);
    const QList<TaskEntry>& tasks = options.showCompleted ? input.withCompleted : input.open;
    const QDate today = QDate::currentDate();
    bench::BudgetClock clock;
    for (auto _ : state) {
        QElapsedTimer build;
        qint64 buildNs = 0;
        std::thread cold([&] {
            build.start();
            const std::vector<GroupedPositions> groups = applyDisplayPipelinePositions(tasks, options, input.labels, naming,
                                                                                       today, false, nullptr);
            benchmark::DoNotOptimize(groups.data());
            buildNs = build.nsecsElapsed();
        });
        cold.join();
        clock.add(buildNs);
        state.SetIterationTime(double(buildNs) / 1e9);
    }
    clock.reportBudget(state, kFirstRunBudgetMs, "copy");
    const std::string name = "sort:" + std::to_string(state.range(0)) + "/group:" + std::to_string(state.range(1))
        + "/completed:" + std::to_string(state.range(2));
    firstRuns()[name].push_back({clock.meanMs(), state.counters["x_copy"]});
}

// The task list screen's first build: its cache starts empty, so every title is
// lower-cased and every task's labels looked up (the costliest orders and groups).
void BM_DisplayPipelineFirstRunEmptyCache(benchmark::State& state)
{
    const ScreenInput& input = screenInput();
    DisplayOptions options;
    options.sortBy = kSorts.at(state.range(0));
    options.groupBy = kGroups.at(state.range(1));
    options.showCompleted = true;
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        DisplayPipelineCache cache;
        const std::vector<GroupedPositions> groups = applyDisplayPipelinePositions(input.withCompleted, options, input.labels,
                                                                                   naming, today, false, &cache);
        benchmark::DoNotOptimize(groups.data());
    }
}
BENCHMARK(BM_DisplayPipelineFirstRunEmptyCache)
    ->ArgNames({"sort", "group"})
    ->ArgsProduct({{1, 2}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kSecondsPerRepetition)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The screens that keep no cache (today, upcoming, a project) sort a copy of their
// list on every build: every title lower-cased each time.
void BM_DisplaySortWithoutCache(benchmark::State& state)
{
    const ScreenInput& input = screenInput();
    DisplayOptions options;
    options.sortBy = kSorts.at(state.range(0));
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        const QList<TaskEntry> sorted = applyDisplaySort(input.withCompleted, options, today);
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_DisplaySortWithoutCache)
    ->ArgNames({"sort"})
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kSecondsPerRepetition)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CopyOfTheList(benchmark::State& state)
{
    const ScreenInput& input = screenInput();
    bench::BudgetClock clock;
    for (auto _ : state) {
        clock.start();
        QList<TaskEntry> copy;
        copy.reserve(input.withCompleted.size());
        for (const TaskEntry& task : input.withCompleted)
            copy.append(task);
        benchmark::DoNotOptimize(copy.data());
        clock.stop();
    }
    clock.reportReference(state, "copy");
}
BENCHMARK(BM_CopyOfTheList)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kSecondsPerRepetition)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Cold builds per repetition: a fixed count, not a time, so that no rounds are spent
// finding a count (each build also starts and ends a thread, outside its time). After
// the reference, so that each prints its ratio to it: a run of this case alone needs
// `--benchmark_filter='CopyOfTheList|FirstRun'`.
constexpr int kColdBuildsPerRepetition = 20;

BENCHMARK(BM_DisplayPipelineFirstRun)
    ->ArgNames({"sort", "group", "completed"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kColdBuildsPerRepetition)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
