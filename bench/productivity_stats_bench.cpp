// One recalculation of the statistics over 10,000 visible tasks and 50,000 activity
// rows (advances of recurring tasks and completion entries), as the statistics tab
// does after every change of the tasks. Also the whole recomputation with its reads
// from a database of that size, beside the former way (the whole log read and summed
// each time) measured in the same run. Each database benchmark has its own file.
#include "database/daos/activity_log_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/reports/application/productivity_stats.h"
#include "features/reports/application/productivity_stats_providers.h"
#include "features/sync/domain/power_sync_schema.h"
#include "database/daos/task_dao.h"
#include "features/reports/application/stats_range.h"
#include "features/settings/application/settings_providers.h"
#include "database/database_providers.h"
#include "support/bench_budget.h"
#include "support/bench_settle.h"
#include "support/bench_task_database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <random>

using namespace korvane;

namespace {

constexpr int kTaskCount = 10'000;
constexpr int kActivityRows = 50'000;

// A fixed-seed year of work: a third of the tasks completed, 20 projects, a few labels.
ProductivityStatsInput makeInput()
{
    std::mt19937 random(20261214);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    ProductivityStatsInput input;
    input.now = QDateTime(QDate(2026, 12, 14), QTime(15, 0));
    input.rangeDays = 90;
    const QDate today = input.now.date();
    for (int p = 0; p < 20; ++p) {
        ProjectEntry project;
        project.id = QStringLiteral("p%1").arg(p);
        project.name = QStringLiteral("Проект %1").arg(p);
        input.projects << project;
    }
    QList<ActivityLogEntry> entries;
    for (int i = 0; i < kTaskCount; ++i) {
        TaskEntry task;
        task.id = QStringLiteral("t%1").arg(i);
        task.title = QStringLiteral("Задача %1").arg(i);
        if (pick(10) != 0)
            task.projectId = QStringLiteral("p%1").arg(pick(20));
        if (pick(3) == 0) {
            task.isCompleted = true;
            task.completedAt = QDateTime(today.addDays(-pick(365)), QTime(8 + pick(12), pick(60)));
        } else if (pick(2) == 0) {
            task.dueDate = QDateTime(today.addDays(pick(60) - 30), QTime(0, 0));
        }
        if (pick(4) == 0)
            input.labelNames.insert(task.id, {QStringLiteral("метка %1").arg(pick(8))});
        input.tasks << task;
    }
    for (int i = 0; i < kActivityRows; ++i) {
        ActivityLogEntry entry;
        entry.type = pick(2) == 0 ? QStringLiteral("recurring_task_advanced") : QStringLiteral("task_completed");
        entry.taskId = QStringLiteral("t%1").arg(pick(kTaskCount));
        entry.userId = pick(5) == 0 ? QStringLiteral("other") : QStringLiteral("me");
        entry.createdAt = QDateTime(today.addDays(-pick(365)), QTime(pick(24), pick(60)));
        entries << entry;
    }
    addLoggedCompletions(input, entries, QStringLiteral("me"));
    return input;
}

void BM_CalculateStats(benchmark::State& state)
{
    const ProductivityStatsInput input = makeInput();
    for (auto _ : state) {
        ProductivityStats stats = ProductivityStatsService::calculate(input);
        benchmark::DoNotOptimize(stats);
    }
}
BENCHMARK(BM_CalculateStats)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoggedCompletions(benchmark::State& state)
{
    std::mt19937 random(7);
    ProductivityStatsInput base = makeInput();
    base.recurring.clear();
    base.completedByOthers.clear();
    QList<ActivityLogEntry> entries;
    for (int i = 0; i < kActivityRows; ++i) {
        ActivityLogEntry entry;
        entry.type = i % 2 == 0 ? QStringLiteral("recurring_task_advanced") : QStringLiteral("task_completed");
        entry.taskId = QStringLiteral("t%1").arg(int(random() % kTaskCount));
        entry.userId = QStringLiteral("me");
        entry.createdAt = QDateTime(QDate(2026, 12, 14).addDays(-int(random() % 365)), QTime(12, 0));
        entries << entry;
    }
    for (auto _ : state) {
        ProductivityStatsInput input = base;
        addLoggedCompletions(input, entries, QStringLiteral("me"));
        benchmark::DoNotOptimize(input);
    }
}
BENCHMARK(BM_LoggedCompletions)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

namespace {

// A file of 10,000 tasks with 50,000 completion rows in its log, one per benchmark.
class StatsDatabase
{
public:
    StatsDatabase()
    {
        KorvaneDatabase& db = m_bench.db();
        m_tasks = db.taskDao().allOpen(true);
        for (const TaskEntry& task : std::as_const(m_tasks)) {
            if (!task.isCompleted && !task.isArchived)
                m_open.append(task);
        }
        std::mt19937 random(11);
        db.transaction([&] {
            for (int i = 0; i < kActivityRows; ++i) {
                ActivityLogCompanion row = ActivityLogCompanion::insert(
                    QUuid::createUuid().toString(QUuid::WithoutBraces),
                    i % 2 == 0 ? QStringLiteral("recurring_task_advanced") : QStringLiteral("task_completed"),
                    QStringLiteral("{}"));
                row.taskId = Value<QString>(m_tasks[int(random() % unsigned(m_tasks.size()))].id);
                row.userId = Value<QString>(QStringLiteral("me"));
                row.createdAt = Value<QDateTime>(m_bench.now().addSecs(-qint64(random() % (365u * 86400u))));
                db.insert(db.activityLog(), row);
            }
        });
        m_scope.overrideWithValue(databaseProvider, &db);
    }

    KorvaneDatabase& db() { return m_bench.db(); }
    // The open tasks the statistics can see (each completed once at most).
    const QList<TaskEntry>& openTasks() const { return m_open; }

    // The window's live source: tasks, projects and labels come from its watched
    // queries; each recalculation brings the log's completions up to date and calculates.
    std::unique_ptr<ProductivityStatsSource> openSource()
    {
        auto source = std::make_unique<ProductivityStatsSource>(db(), m_scope.read(appSettingsProvider),
                                                                std::make_shared<StatsRange>(), nullptr,
                                                                [] { return std::optional<QString>(QStringLiteral("me")); });
        bench::settle([&] { return source->value().hasData(); });
        return source;
    }

private:
    korvane::bench::BenchTaskDatabase m_bench;
    QList<TaskEntry> m_tasks;
    QList<TaskEntry> m_open;
    ProviderScope m_scope;
};

// One recalculation with nothing new in the log.
void BM_RecomputeFromDatabase(benchmark::State& state)
{
    StatsDatabase data;
    auto source = data.openSource();
    for (auto _ : state) {
        source->recompute();
        benchmark::DoNotOptimize(source->value());
    }
    if (!source->value().hasData())
        state.SkipWithError("no statistics");
}
BENCHMARK(BM_RecomputeFromDatabase)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the tab does after a task is completed, as a person meets it: from the write
// (the task completed and its log row, in one transaction) until the source has told
// its new statistics, with the visible-task list brought up to date on the way.
void BM_RecomputeAfterCompletion(benchmark::State& state)
{
    StatsDatabase data;
    auto source = data.openSource();
    KorvaneDatabase& db = data.db();
    int told = 0;
    QObject::connect(source.get(), &LiveValueBase::changed, [&told] { ++told; });
    bench::BudgetClock clock;
    int next = 0;
    for (auto _ : state) {
        const TaskEntry& task = data.openTasks().at(next++);
        const int completedToday = source->value().value().completedToday;
        const int toldBefore = told;
        clock.start();
        db.transaction([&] {
            TasksCompanion completed;
            completed.isCompleted = true;
            completed.completedAt = QDateTime::currentDateTime();
            db.update(db.tasks(), completed, QStringLiteral("id = ?1"), {task.id});
            ActivityLogCompanion row = ActivityLogCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                                    QStringLiteral("task_completed"), QStringLiteral("{}"));
            row.taskId = Value<QString>(task.id);
            row.userId = Value<QString>(QStringLiteral("me"));
            db.insert(db.activityLog(), row);
        });
        bench::settle([&] { return told > toldBefore && source->value().value().completedToday > completedToday; });
        clock.stop();
    }
    clock.reportBudget(state, 20.0, "whole_log");
}
// Reference in the same run: the recalculation as it was, reading the log's whole
// completion rows and summing them before calculating.
void BM_RecomputeReadingTheWholeLog(benchmark::State& state)
{
    StatsDatabase data;
    KorvaneDatabase& db = data.db();
    const QList<TaskEntry> tasks = db.taskDao().allOpen(true);
    const QHash<QString, QStringList> labels = db.taskDao().allTaskLabelNames();
    const QStringList types{QStringLiteral("recurring_task_advanced"), QStringLiteral("task_completed")};
    bench::BudgetClock clock;
    for (auto _ : state) {
        clock.start();
        ProductivityStatsInput input;
        input.now = QDateTime::currentDateTime();
        input.tasks = tasks;
        input.labelNames = labels;
        benchmark::DoNotOptimize(db.activityLogDao().countOfTypes(types));
        addLoggedCompletions(input, db.activityLogDao().entriesOfTypes(types), QStringLiteral("me"));
        benchmark::DoNotOptimize(ProductivityStatsService::calculate(input));
        clock.stop();
    }
    clock.reportReference(state, "whole_log");
}
BENCHMARK(BM_RecomputeReadingTheWholeLog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RecomputeAfterCompletion)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
