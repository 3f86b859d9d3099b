// Cost of evaluating one compound filter line over 10,000 tasks, as a filtered list
// does after every change: each task's project name and label names are looked up
// by its ids in the pass, as the list does, not handed over ready.
#include "database/tables/tasks_table.h"
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace korvane;

namespace {

constexpr int kTaskCount = 10'000;

// The tasks with the names their ids refer to, as the list reads them.
struct BenchTasks
{
    QList<TaskEntry> tasks;
    QHash<QString, QString> projectNames;   // project id → name
    QHash<QString, QStringList> labelNames; // task id → label names
};

// A varied list from a fixed seed, so every run measures the same tasks.
BenchTasks makeTasks(const QDate& today)
{
    const QStringList projects { QStringLiteral("Работа"), QStringLiteral("Дом"), QStringLiteral("Учёба"),
                                 QStringLiteral("Спорт") };
    const QStringList labels { QStringLiteral("Срочно"), QStringLiteral("Ёлка"), QStringLiteral("Покупки"),
                               QStringLiteral("Звонки"), QStringLiteral("Ждёт") };
    std::mt19937 random(20240331);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    BenchTasks made;
    for (int p = 0; p < projects.size(); ++p)
        made.projectNames.insert(QStringLiteral("project-%1").arg(p), projects.at(p));
    for (int i = 0; i < kTaskCount; ++i) {
        struct
        {
            TaskEntry task;
            QStringList labels;
        } bench;
        bench.task.id = QString::number(i);
        bench.task.title = QStringLiteral("Задача %1").arg(i);
        bench.task.priority = 1 + pick(4);
        bench.task.isCompleted = pick(5) == 0;
        if (pick(7) != 0)
            bench.task.dueDate = QDateTime(today.addDays(pick(9) - 4), QTime(8 + pick(12), 0));
        if (pick(3) == 0)
            bench.task.deadline = QDateTime(today.addDays(pick(5) - 2), QTime(18, 0));
        bench.task.assigneeUserId = pick(2) == 0 ? QStringLiteral("me") : QStringLiteral("other");
        if (pick(6) != 0)
            bench.task.projectId = QStringLiteral("project-%1").arg(pick(projects.size()));
        const int labelCount = pick(4);
        for (int l = 0; l < labelCount; ++l)
            bench.labels.append(labels.at(pick(labels.size())));
        if (!bench.labels.isEmpty())
            made.labelNames.insert(bench.task.id, bench.labels);
        made.tasks.append(bench.task);
    }
    return made;
}

void evaluate(benchmark::State& state, const FilterQuery& query)
{
    const QDate today(2024, 3, 31);
    const BenchTasks bench = makeTasks(today);
    const FilterEvaluator evaluator;
    const std::optional<QString> me = QStringLiteral("me");
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const TaskEntry& task : bench.tasks) {
            const QStringList labels = bench.labelNames.value(task.id);
            std::optional<QString> projectName;
            if (task.projectId) {
                if (const auto found = bench.projectNames.constFind(*task.projectId); found != bench.projectNames.cend())
                    projectName = *found;
            }
            if (evaluator.matches(query, task, me, labels, projectName, today))
                ++matched;
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["matched"] = matched;
}

// No completion default and no cheap condition: the project name of every task and
// the labels of those in that project are compared.
void BM_EvaluateNamesOverTenThousandTasks(benchmark::State& state)
{
    evaluate(state, FilterQueryParser().parseWithRemainder(QStringLiteral("#работа @срочно"), std::nullopt).query);
}
BENCHMARK(BM_EvaluateNamesOverTenThousandTasks)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_EvaluateCompoundFilterOverTenThousandTasks(benchmark::State& state)
{
    evaluate(state, FilterQueryParser().parse(QStringLiteral("Проект:Работа @СРОЧНО +я сегодня п1")));
}
BENCHMARK(BM_EvaluateCompoundFilterOverTenThousandTasks)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
