// Cost of evaluating one compound filter line over 10,000 tasks, each with its own
// project name and labels, as a filtered list does after every change.
#include "database/tables/tasks_table.h"
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace korvane;

namespace {

constexpr int kTaskCount = 10'000;

struct BenchTask
{
    TaskEntry task;
    QStringList labels;
    std::optional<QString> projectName;
};

// A varied list from a fixed seed, so every run measures the same tasks.
std::vector<BenchTask> makeTasks(const QDate& today)
{
    const QStringList projects { QStringLiteral("Работа"), QStringLiteral("Дом"), QStringLiteral("Учёба"),
                                 QStringLiteral("Спорт") };
    const QStringList labels { QStringLiteral("Срочно"), QStringLiteral("Ёлка"), QStringLiteral("Покупки"),
                               QStringLiteral("Звонки"), QStringLiteral("Ждёт") };
    std::mt19937 random(20240331);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    std::vector<BenchTask> tasks;
    tasks.reserve(kTaskCount);
    for (int i = 0; i < kTaskCount; ++i) {
        BenchTask bench;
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
            bench.projectName = projects.at(pick(projects.size()));
        const int labelCount = pick(4);
        for (int l = 0; l < labelCount; ++l)
            bench.labels.append(labels.at(pick(labels.size())));
        tasks.push_back(std::move(bench));
    }
    return tasks;
}

void evaluate(benchmark::State& state, const FilterQuery& query)
{
    const QDate today(2024, 3, 31);
    const std::vector<BenchTask> tasks = makeTasks(today);
    const FilterEvaluator evaluator;
    const std::optional<QString> me = QStringLiteral("me");
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (const BenchTask& bench : tasks) {
            if (evaluator.matches(query, bench.task, me, bench.labels, bench.projectName, today))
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
