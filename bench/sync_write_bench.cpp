// Cost of writing through a synced view (storage row + upload-queue entry) against
// the same insert into a plain table, and of opening a file with 10,000 tasks.
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_database.h"
#include "database/sync/table_change_watcher.h"
#include "database/uuid.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

constexpr int kExistingRows = 10'000;

const QString kColumns = QStringLiteral("id, title, priority, is_completed, is_archived, sort_order, created_at, updated_at, revision");
const QString kValues = QStringLiteral("?1, ?2, 4, 0, 0, 0, 1700000000000, 1700000000000, 1");

void insertTask(Connection& connection, const QString& table)
{
    Statement insert(connection, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, kColumns, kValues));
    insert.bind(1, newUuid());
    insert.bind(2, QStringLiteral("Позвонить в банк"));
    insert.execute();
}

void fill(Connection& connection, const QString& table)
{
    Transaction tx(connection);
    for (int i = 0; i < kExistingRows; ++i)
        insertTask(connection, table);
    tx.commit();
}

void BM_InsertThroughSyncedView(benchmark::State& state)
{
    QTemporaryDir dir;
    auto sync = SyncDatabase::open(dir.filePath(QStringLiteral("bench.sqlite")), powerSyncSchema());
    fill(sync->connection(), QStringLiteral("tasks"));
    for (auto _ : state)
        insertTask(sync->connection(), QStringLiteral("tasks"));
}
BENCHMARK(BM_InsertThroughSyncedView)->Unit(benchmark::kMicrosecond);

// The reference: a plain table with the tasks table's columns and indexes, no sync triggers.
void createPlainTasks(Connection& connection)
{
    connection.execute(QStringLiteral(
        "CREATE TABLE plain_tasks (id TEXT PRIMARY KEY NOT NULL, title TEXT, note TEXT, due_date INTEGER,"
        " deadline INTEGER, reminder_at INTEGER, ends_at INTEGER, recurrence_rule TEXT, project_id TEXT,"
        " section_id TEXT, priority INTEGER, is_completed INTEGER, is_archived INTEGER, sort_order INTEGER,"
        " created_at INTEGER, updated_at INTEGER, completed_at INTEGER, deleted_at INTEGER, user_id TEXT,"
        " assignee_user_id TEXT, location TEXT, fee_amount INTEGER, fee_currency TEXT, revision INTEGER,"
        " updated_by_user_id TEXT);"
        "CREATE INDEX plain_user ON plain_tasks (user_id); CREATE INDEX plain_project ON plain_tasks (project_id);"
        "CREATE INDEX plain_section ON plain_tasks (section_id); CREATE INDEX plain_due ON plain_tasks (due_date);"
        "CREATE INDEX plain_assignee ON plain_tasks (assignee_user_id); CREATE INDEX plain_archived ON plain_tasks (is_archived);"));
}

void BM_InsertIntoPlainTable(benchmark::State& state)
{
    QTemporaryDir dir;
    auto sync = SyncDatabase::open(dir.filePath(QStringLiteral("bench.sqlite")), powerSyncSchema());
    Connection& connection = sync->connection();
    createPlainTasks(connection);
    fill(connection, QStringLiteral("plain_tasks"));
    for (auto _ : state)
        insertTask(connection, QStringLiteral("plain_tasks"));
}
BENCHMARK(BM_InsertIntoPlainTable)->Unit(benchmark::kMicrosecond);

void updateTitle(Connection& connection, const QString& table, const QString& id, int round)
{
    Statement update(connection, QStringLiteral("UPDATE %1 SET title = ?1, updated_at = ?2 WHERE id = ?3").arg(table));
    update.bind(1, QStringLiteral("Позвонить в банк %1").arg(round % 2));
    update.bind(2, qint64(1700000000000 + round));
    update.bind(3, id);
    update.execute();
}

QString someId(Connection& connection, const QString& table)
{
    Statement query(connection, QStringLiteral("SELECT id FROM %1 LIMIT 1 OFFSET 5000").arg(table));
    query.step();
    return query.text(0);
}

double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

void createBareView(Connection& connection)
{
    connection.execute(QStringLiteral(
        "CREATE VIEW bare_tasks AS SELECT * FROM %1;"
        "CREATE TRIGGER bare_tasks_update INSTEAD OF UPDATE ON bare_tasks FOR EACH ROW BEGIN"
        " UPDATE %1 SET title = NEW.title, updated_at = NEW.updated_at WHERE id = OLD.id;"
        " INSERT INTO sync_crud (tx_id, op, table_name, row_id, data) VALUES (1, 'PATCH', 'tasks', OLD.id, '{}'); END")
                           .arg(SyncDatabase::storageTableName(QStringLiteral("tasks"))));
}

using Edit = void (*)(Connection& connection, const QString& table, const QString& id, int round);

// One row of a 10,000-row table edited again and again: `table` is the synced view
// ("tasks") or the plain reference ("plain_tasks"). With `watched`, the app's change
// watcher is in place, as the app runs it: a trigger on every watched table (the
// storage table behind the view and the plain table alike) bumps that table's
// version counter in the same transaction.
void editRepeatedly(benchmark::State& state, const QString& table, Edit edit, bool watched = false)
{
    QTemporaryDir dir;
    auto sync = SyncDatabase::open(dir.filePath(QStringLiteral("bench.sqlite")), powerSyncSchema());
    Connection& connection = sync->connection();
    if (table == QLatin1String("plain_tasks"))
        createPlainTasks(connection);
    fill(connection, table);
    std::unique_ptr<TableChangeWatcher> watcher;
    if (watched)
        watcher = std::make_unique<TableChangeWatcher>(*sync);
    const QString id = someId(connection, table);
    int round = 0;
    for (auto _ : state)
        edit(connection, table, id, ++round);
}

// An edit of two columns through the synced view (storage row + a PATCH entry with
// the changed columns), beside the same edit of a plain table in the same run.
void BM_UpdateThroughSyncedView(benchmark::State& state)
{
    editRepeatedly(state, QStringLiteral("tasks"), &updateTitle);
}
BENCHMARK(BM_UpdateThroughSyncedView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdatePlainTable(benchmark::State& state)
{
    editRepeatedly(state, QStringLiteral("plain_tasks"), &updateTitle);
}
BENCHMARK(BM_UpdatePlainTable)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdateThroughSyncedViewWatched(benchmark::State& state)
{
    editRepeatedly(state, QStringLiteral("tasks"), &updateTitle, true);
}
BENCHMARK(BM_UpdateThroughSyncedViewWatched)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdatePlainTableWatched(benchmark::State& state)
{
    editRepeatedly(state, QStringLiteral("plain_tasks"), &updateTitle, true);
}
BENCHMARK(BM_UpdatePlainTableWatched)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The two edits alternate in blocks of 50 on one file and one thread, each block
// timed on the thread's CPU clock, so a change in the machine's load falls on both
// alike and the ratio holds still between runs (the separate cases above move by
// a fifth with the load). `synced` is the view to edit.
void editPaired(benchmark::State& state, const QString& synced, bool watched)
{
    constexpr int kBlock = 50;
    QTemporaryDir dir;
    auto sync = SyncDatabase::open(dir.filePath(QStringLiteral("bench.sqlite")), powerSyncSchema());
    Connection& connection = sync->connection();
    createPlainTasks(connection);
    fill(connection, QStringLiteral("tasks"));
    fill(connection, QStringLiteral("plain_tasks"));
    if (synced == QLatin1String("bare_tasks"))
        createBareView(connection);
    std::unique_ptr<TableChangeWatcher> watcher;
    if (watched)
        watcher = std::make_unique<TableChangeWatcher>(*sync);
    const QString syncedId = someId(connection, QStringLiteral("tasks"));
    const QString plainId = someId(connection, QStringLiteral("plain_tasks"));
    double syncedUs = 0;
    double plainUs = 0;
    int round = 0;
    qint64 blocks = 0;
    for (auto _ : state) {
        // Which goes first alternates too, so neither always follows the other.
        for (int half = 0; half < 2; ++half) {
            const bool syncedTurn = (half + blocks) % 2 == 0;
            const double start = threadCpuMicroseconds();
            for (int i = 0; i < kBlock; ++i) {
                if (syncedTurn)
                    updateTitle(connection, synced, syncedId, ++round);
                else
                    updateTitle(connection, QStringLiteral("plain_tasks"), plainId, ++round);
            }
            (syncedTurn ? syncedUs : plainUs) += threadCpuMicroseconds() - start;
        }
        ++blocks;
    }
    state.counters["synced_us"] = syncedUs / double(kBlock * blocks);
    state.counters["plain_us"] = plainUs / double(kBlock * blocks);
    state.counters["ratio"] = syncedUs / plainUs;
}

void BM_UpdateSyncedVsPlainPaired(benchmark::State& state)
{
    editPaired(state, QStringLiteral("tasks"), false);
}
BENCHMARK(BM_UpdateSyncedVsPlainPaired)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UpdateSyncedVsPlainPairedWatched(benchmark::State& state)
{
    editPaired(state, QStringLiteral("tasks"), true);
}
BENCHMARK(BM_UpdateSyncedVsPlainPairedWatched)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What SQLite itself charges for the design: a view over the same storage whose
// trigger only writes the two columns and queues a constant entry. Nothing the
// sync layer does can make an edit through a view cheaper than this.
void BM_UpdateBareViewVsPlainPaired(benchmark::State& state)
{
    editPaired(state, QStringLiteral("bare_tasks"), false);
}
BENCHMARK(BM_UpdateBareViewVsPlainPaired)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void rescheduleTask(Connection& connection, const QString& table, const QString& id, int round)
{
    Statement update(connection, QStringLiteral("UPDATE %1 SET due_date = ?1, updated_at = ?2 WHERE id = ?3").arg(table));
    update.bind(1, qint64(1700000000000 + 86400000LL * (round % 7)));
    update.bind(2, qint64(1700000000000 + round));
    update.bind(3, id);
    update.execute();
}

// An edit of an indexed column (a new due date): the index entry moves as well.
void BM_RescheduleThroughSyncedView(benchmark::State& state)
{
    editRepeatedly(state, QStringLiteral("tasks"), &rescheduleTask);
}
BENCHMARK(BM_RescheduleThroughSyncedView)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReschedulePlainTable(benchmark::State& state)
{
    editRepeatedly(state, QStringLiteral("plain_tasks"), &rescheduleTask);
}
BENCHMARK(BM_ReschedulePlainTable)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenFileToFirstQuery(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.sqlite"));
    {
        auto sync = SyncDatabase::open(path, powerSyncSchema());
        fill(sync->connection(), QStringLiteral("tasks"));
    }
    for (auto _ : state) {
        auto sync = SyncDatabase::open(path, powerSyncSchema());
        Statement query(sync->connection(), QStringLiteral(
            "SELECT id, title FROM tasks WHERE deleted_at IS NULL AND is_archived = 0 AND is_completed = 0"
            " ORDER BY priority, due_date, sort_order, created_at DESC LIMIT 50"));
        benchmark::DoNotOptimize(query.step());
    }
}
BENCHMARK(BM_OpenFileToFirstQuery)->Unit(benchmark::kMillisecond);

} // namespace
