// Task lists over 10,000 tasks and 50 labels: a watched list re-run after a write
// (write → new result delivered), creating a task with two labels, and the labels
// of every visible task at once.
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

constexpr int kTasks = 10'000;
constexpr int kLabels = 50;
constexpr int kProjects = 20;

QString labelName(int i)
{
    return QStringLiteral("Метка %1").arg(i);
}

// One file shared by every benchmark: filling it takes longer than the runs.
class BenchDatabase
{
public:
    BenchDatabase()
        : m_sync(SyncDatabase::open(m_dir.filePath(QStringLiteral("bench.sqlite")), powerSyncSchema()))
        , m_connection(*m_sync)
        , m_db(m_connection)
    {
        fill();
    }

    KorvaneDatabase& db() { return m_db; }
    TaskDao& dao() { return m_db.taskDao(); }
    const QDateTime& now() const { return m_now; }
    const QString& todayTaskId() const { return m_todayTaskId; }
    const QString& inboxTaskId() const { return m_inboxTaskId; }

private:
    // A tenth of the tasks in the inbox, the rest over 20 projects; due dates spread
    // over four months around today, a third undated; a third completed, a few archived.
    void fill()
    {
        QRandomGenerator random(42);
        QStringList labelIds;
        m_db.transaction([&] {
            for (int i = 0; i < kLabels; ++i) {
                labelIds << newUuid();
                m_db.insert(m_db.labels(), LabelsCompanion::insert(labelIds.last(), labelName(i)));
            }
            for (int i = 0; i < kTasks; ++i) {
                const QString id = newUuid();
                TasksCompanion task = TasksCompanion::insert(id, QStringLiteral("Задача номер %1").arg(i));
                task.priority = qint64(1 + random.bounded(4));
                task.sortOrder = qint64(i);
                if (i % 10 != 0)
                    task.projectId = QStringLiteral("project-%1").arg(i % kProjects);
                if (random.bounded(3) != 0)
                    task.dueDate = QDateTime(m_now.date().addDays(random.bounded(-60, 60)), QTime(9 + random.bounded(10), 0));
                if (random.bounded(3) == 0) {
                    task.isCompleted = true;
                    task.completedAt = m_now.addDays(-random.bounded(30));
                }
                task.isArchived = random.bounded(20) == 0;
                m_db.insert(m_db.tasks(), task);
                for (int n = random.bounded(4); n > 0; --n) {
                    const QString labelId = labelIds.at(random.bounded(kLabels));
                    m_db.insert(m_db.taskLabels(), TaskLabelsCompanion::insert(newUuid(), id, labelId), InsertMode::InsertOrIgnore);
                }
            }
            // Two open tasks the list benchmarks edit.
            m_todayTaskId = newUuid();
            TasksCompanion today = TasksCompanion::insert(m_todayTaskId, QStringLiteral("Сегодняшняя"));
            today.dueDate = m_now;
            today.projectId = QStringLiteral("project-1");
            m_db.insert(m_db.tasks(), today);
            m_inboxTaskId = newUuid();
            m_db.insert(m_db.tasks(), TasksCompanion::insert(m_inboxTaskId, QStringLiteral("Входящая")));
        });
        m_sync->complete(*m_sync->nextCrudBatch(1'000'000));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SyncDatabase> m_sync;
    QueryConnection m_connection;
    KorvaneDatabase m_db;
    QDateTime m_now = QDateTime(QDate::currentDate(), QTime(12, 0));
    QString m_todayTaskId;
    QString m_inboxTaskId;
};

BenchDatabase& bench()
{
    static BenchDatabase database;
    return database;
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
        dao.updateTaskDetails(editedId, {.priority = taskPriorityFromValue(priority)});
        awaitRun(list, runs);
        benchmark::DoNotOptimize(list->value().value().size());
    }
    state.counters["rows"] = double(list->value().value().size());
}

void BM_WatchTodayAfterWrite(benchmark::State& state)
{
    runListAfterWrite(state, bench().dao().watchToday(bench().now(), true), bench().todayTaskId());
}
BENCHMARK(BM_WatchTodayAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WatchInboxAfterWrite(benchmark::State& state)
{
    runListAfterWrite(state, bench().dao().watchInbox(), bench().inboxTaskId());
}
BENCHMARK(BM_WatchInboxAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WatchAllVisibleAfterWrite(benchmark::State& state)
{
    runListAfterWrite(state, bench().dao().watchAllVisible(), bench().inboxTaskId());
}
BENCHMARK(BM_WatchAllVisibleAfterWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CreateTaskWithTwoLabels(benchmark::State& state)
{
    TaskDao& dao = bench().dao();
    int i = 0;
    for (auto _ : state) {
        TasksCompanion task = TasksCompanion::insert(newUuid(), QStringLiteral("Новая задача"));
        task.dueDate = bench().now();
        ++i;
        dao.createTask(task, {labelName(i % kLabels), labelName((i + 7) % kLabels)});
    }
}
BENCHMARK(BM_CreateTaskWithTwoLabels)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LabelsForAllVisibleTasks(benchmark::State& state)
{
    TaskDao& dao = bench().dao();
    const auto visible = dao.watchAllVisible();
    awaitRun(visible, 0);
    QStringList ids;
    for (const TaskEntry& task : visible->value().value())
        ids << task.id;
    for (auto _ : state)
        benchmark::DoNotOptimize(dao.labelsForTasks(ids).size());
    state.counters["tasks"] = double(ids.size());
}
BENCHMARK(BM_LabelsForAllVisibleTasks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
