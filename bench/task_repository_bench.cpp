// Task commands through the repository with 10,000 tasks present, each including its
// activity entry and the upload-queue entries of every row it writes: adding a task
// with a label and completing a recurring task (which advances it).
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/activity/application/activity_log_repository.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/application/task_repository.h"

#include "support/bench_database_file.h"
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

// Times two task commands against one database seeded with kTasks rows. The first call to bench()
// builds and fills that database, and both benchmarks then share it, so rows added by one run stay
// for later ones. Each benchmark fetches the repository before its loop, which keeps the seeding
// out of the timing.
constexpr int kTasks = 10'000;

class RepositoryBench
{
public:
    RepositoryBench()
        : m_repository(m_db, std::make_shared<ActivityLogRepository>(m_db))
    {
        const QDate today = QDate::currentDate();
        // One transaction commits the project and its tasks together instead of once per row.
        m_db.transaction([&] {
            m_db.insert(m_db.projects(), ProjectsCompanion::insert(m_projectId, QStringLiteral("Работа")));
            for (int i = 0; i < kTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(newUuid(), QStringLiteral("Задача %1").arg(i));
                // Every third task has no project. Due dates run from 45 days back to 44 ahead: i
                // = 100 goes into the project, due 35 days ago, with priority 1.
                task.projectId = i % 3 == 0 ? Value<QString>::null() : Value<QString>(m_projectId);
                task.dueDate = QDateTime(today.addDays(i % 90 - 45), QTime(9, 0));
                task.priority = qint64(1 + i % 4);
                m_db.insert(m_db.tasks(), task);
            }
        });
        // Completes what the seeding queued for upload, so the timed commands don't start behind
        // that backlog. The limit is far above the number of seeded rows.
        m_file.sync().complete(*m_file.sync().nextCrudBatch(1'000'000));
    }

    TaskRepository& repository() { return m_repository; }
    const QString& projectId() const { return m_projectId; }

private:
    bench::BenchDatabaseFile m_file;
    // Members initialise in declaration order: m_file must precede this reference, and both must
    // precede m_repository, which is built from it.
    KorvaneDatabase& m_db = m_file.db();
    TaskRepository m_repository;
    QString m_projectId = newUuid();
};

RepositoryBench& bench()
{
    static RepositoryBench instance;
    return instance;
}

void BM_AddTaskThroughRepository(benchmark::State& state)
{
    TaskRepository& repository = bench().repository();
    TaskDraft draft;
    draft.title = QStringLiteral("Новая задача");
    draft.projectId = bench().projectId();
    draft.dueDate = QDateTime(QDate::currentDate(), QTime(18, 0));
    draft.labels = {QStringLiteral("срочно")};
    // Every iteration inserts another task, so the table grows as the run goes on.
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.addTask(draft, QStringLiteral("user-1")));
}
BENCHMARK(BM_AddTaskThroughRepository)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CompleteRecurringTask(benchmark::State& state)
{
    TaskRepository& repository = bench().repository();
    TaskDraft draft;
    draft.title = QStringLiteral("Зарядка");
    draft.dueDate = QDateTime(QDate::currentDate(), QTime(7, 0));
    draft.reminderAt = QDateTime(QDate::currentDate(), QTime(6, 45));
    draft.recurrenceRule = QStringLiteral("daily");
    // Added once per run, outside the timed loop. The daily rule lets the loop complete the same
    // id repeatedly, since completion moves the task on.
    const QString id = repository.addTask(draft, std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(repository.setCompleted(true, id));
}
BENCHMARK(BM_CompleteRecurringTask)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
