// How many of the open live results a write sets off, with 10,000 tasks: the lists of
// every project, the inbox, today, overdue, upcoming and all open tasks, plus the
// project list and the label names. A write touching one task should tell only the
// lists that show it; a write that changes no shown row should tell none. Each
// iteration times the write and the updates it causes; the counters give the lists
// told per write.
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "support/bench_budget.h"
#include "support/bench_settle.h"
#include "support/bench_task_database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace korvane;
using namespace korvane::bench;

namespace {

// The open results and how often each has said `changed`.
struct OpenResults
{
    explicit OpenResults(BenchTaskDatabase& bench)
    {
        TaskDao& dao = bench.dao();
        for (int i = 0; i < kProjects; ++i)
            add(dao.watchProject(QStringLiteral("project-%1").arg(i)));
        add(dao.watchInbox());
        add(dao.watchToday(bench.now()));
        add(dao.watchOverdue(bench.now()));
        add(dao.watchUpcoming(bench.now()));
        add(dao.watchAllOpen());
        add(dao.watchAllTaskLabelNames());
        KorvaneDatabase& db = bench.db();
        add(db.watch<QList<ProjectEntry>>({QStringLiteral("projects"), QStringLiteral("tasks")},
                                         [&db] { return db.select(db.projects(), QStringLiteral("ORDER BY name")); }));
        settle([this] {
            return std::all_of(results.begin(), results.end(), [](const auto& result) { return result->runCount() > 0; });
        });
        heard = 0;
    }

    // Runs `write`, then the event loop until every result over the tasks has run again.
    template<typename Write>
    void writeAndSettle(Write write)
    {
        const QSet<QString> tasks{QStringLiteral("tasks")};
        std::vector<int> runs;
        for (const auto& result : results)
            runs.push_back(result->runCount());
        write();
        settle([&] {
            for (size_t i = 0; i < results.size(); ++i) {
                if (results[i]->reads(tasks) && results[i]->runCount() == runs[i])
                    return false;
            }
            return true;
        });
    }

    void add(std::shared_ptr<LiveQueryBase> result)
    {
        QObject::connect(result.get(), &LiveQueryBase::changed, [this] { ++heard; });
        results.push_back(std::move(result));
    }

    std::vector<std::shared_ptr<LiveQueryBase>> results;
    qint64 heard = 0;
};

void report(benchmark::State& state, const OpenResults& open)
{
    state.counters["results_open"] = double(open.results.size());
    state.counters["told_per_write"] = double(open.heard) / double(std::max<qint64>(1, state.iterations()));
}

// An inbox task moves between priorities: only the inbox and all-open lists change.
void BM_WriteTouchingOneTask(benchmark::State& state)
{
    BenchTaskDatabase bench;
    OpenResults open(bench);
    qint64 priority = 1;
    for (auto _ : state) {
        priority = priority == 1 ? 4 : 1;
        open.writeAndSettle([&] { bench.dao().updateTaskDetails(bench.inboxTaskId(), {.priority = priority}); });
    }
    report(state, open);
}
BENCHMARK(BM_WriteTouchingOneTask)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The same values written again (as a sync download repeating rows does): every
// result over the tasks runs again, none is told.
void BM_WriteChangingNoShownRow(benchmark::State& state)
{
    BenchTaskDatabase bench;
    OpenResults open(bench);
    KorvaneDatabase& db = bench.db();
    const TaskEntry task = *db.selectOne(db.tasks(), QStringLiteral("WHERE id = ?1"), {bench.inboxTaskId()});
    TasksCompanion same;
    same.title = task.title;
    for (auto _ : state) {
        open.writeAndSettle([&] { db.update(db.tasks(), same, QStringLiteral("id = ?1"), {task.id}); });
    }
    report(state, open);
}
BENCHMARK(BM_WriteChangingNoShownRow)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The label names of every task open in an account of each size, and one write until
// they have run again after it: a label renamed (here to the front of the name order
// and to its end, so the sets that hold it read otherwise) is the case; one task's label
// link written, which works out that task's names alone, is its in-run reference.
void runLabelNamesAfter(benchmark::State& state, const std::function<void(BenchTaskDatabase&, bool)>& write)
{
    BenchTaskDatabase bench(int(state.range(0)));
    const auto names = bench.dao().watchAllTaskLabelNames();
    settle([&] { return names->value().hasData(); });
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const int runs = names->runCount();
        write(bench, flip);
        settle([&] { return names->runCount() > runs; });
    }
    state.counters["tasks_labelled"] = double(names->value().value().size());
}

void BM_LabelRenamed(benchmark::State& state)
{
    runLabelNamesAfter(state, [](BenchTaskDatabase& bench, bool flip) {
        LabelsCompanion rename;
        rename.name = flip ? QStringLiteral("а-первая") : QStringLiteral("я-последняя");
        bench.db().update(bench.db().labels(), rename, QStringLiteral("id = ?1"), {bench.firstLabelId()});
    });
}

void BM_OneTaskLinkWritten(benchmark::State& state)
{
    runLabelNamesAfter(state, [](BenchTaskDatabase& bench, bool flip) {
        KorvaneDatabase& db = bench.db();
        const QString linkId = QStringLiteral("bench-link");
        if (flip)
            db.insert(db.taskLabels(), TaskLabelsCompanion::insert(linkId, bench.inboxTaskId(), bench.firstLabelId()));
        else
            db.deleteWhere(db.taskLabels(), QStringLiteral("id = ?1"), {linkId});
    });
}

BENCHMARK(BM_OneTaskLinkWritten)->Apply(accountSizeArgs)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_LabelRenamed)->Apply(accountSizeArgs)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
