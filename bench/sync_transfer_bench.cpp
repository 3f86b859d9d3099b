// Upload of 10,000 queued changes and the first download of 10,000 rows into an
// empty database, through a loopback backend started afresh for each repetition
// (its start is not timed). Rows per second are reported as the "rows/s" counter.
// The reference writes the same rows into a plain table in the same run, so a
// figure can be read against how busy the machine was.
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_worker.h"
#include "support/sync_device.h"
#include "support/temp_database.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>

#include <memory>

#include <benchmark/benchmark.h>

using namespace korvane;
using korvane::test::LocalBackendProcess;
using korvane::test::SyncDevice;
using korvane::test::SyncDeviceOptions;
using korvane::test::TempDatabaseDir;

namespace {

constexpr int kRows = 10'000;

std::unique_ptr<LocalBackendProcess> freshBackend()
{
    return std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")});
}

// Processes events until `done` holds, checking on every status change of the
// client as well as every 20 ms, so the end is seen when it happens.
bool waitUntil(SyncDevice& device, const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    const auto check = [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    QObject::connect(&device.client(), &SyncClient::statusChanged, &loop, check);
    poll.start(20);
    loop.exec();
    return done();
}

// Done when the queue is empty, the client is not uploading and the checkpoint
// that holds our writes has been applied (the gate is open and nothing validated
// waits): the echo of the upload is part of the work. One indexed look at the
// queue's oldest entry, no count over it.
bool waitUntilUploaded(SyncDevice& device, int timeoutMs)
{
    SyncBucketStorage& storage = device.client().storage();
    return waitUntil(device, [&] {
        return !device.sync().nextCrudBatch(1) && !device.client().status().uploading && storage.canApplyDownloads()
               && !storage.hasValidatedCheckpointWaiting();
    }, timeoutMs);
}

QString freshEmail()
{
    return QStringLiteral("bench-%1@example.org").arg(QUuid::createUuid().toString(QUuid::Id128));
}

// Rows as the app's data layer writes them: stamped with the signed-in user.
void insertTasks(Connection& connection, const QString& userId)
{
    Transaction transaction(connection);
    Statement insert(connection, QStringLiteral(
        "INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, revision, created_at, updated_at,"
        " user_id) VALUES (?1, ?2, 4, 0, 0, ?3, 0, 1700000000000, 1700000000000, ?4)"));
    for (int i = 0; i < kRows; ++i) {
        insert.reset();
        insert.bindAll({QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("Задача %1").arg(i), i, userId});
        insert.execute();
    }
    transaction.commit();
}

void queueTasks(SyncDevice& device)
{
    insertTasks(device.sync().connection(), device.backend().auth().currentSession()->user.id);
}

void report(benchmark::State& state, const QElapsedTimer& timer, bool done)
{
    if (!done)
        state.SkipWithError("the transfer did not finish in time");
    state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
}

// The reference: the same rows into a plain table of a fresh file, with no views,
// queue or network.
void BM_ReferencePlainInsert10kRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TempDatabaseDir dir;
        Connection connection(dir.path());
        connection.execute(QStringLiteral(
            "CREATE TABLE tasks (id TEXT PRIMARY KEY NOT NULL, title TEXT, priority INTEGER, is_completed INTEGER,"
            " is_archived INTEGER, sort_order INTEGER, revision INTEGER, created_at INTEGER, updated_at INTEGER,"
            " user_id TEXT)"));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        insertTasks(connection, QUuid::createUuid().toString(QUuid::WithoutBraces));
        report(state, timer, true);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Upload10kQueuedChanges(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto backend = freshBackend();
        if (!backend->isRunning()) {
            state.SkipWithError("the loopback backend did not start");
            return;
        }
        SyncDevice device(*backend);
        device.signUp(freshEmail());
        queueTasks(device);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        device.connect();
        const bool done = waitUntilUploaded(device, 120000);
        report(state, timer, done);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The same as the app runs it: the sync client on its worker thread with its own
// connection, the connector on this (the window's) thread. The worker's state is
// read from the file: done when the queue is empty, the write checkpoint has been
// reached and no downloaded row waits to be applied.
bool uploadedThroughWorker(SyncDevice& device, const SyncWorker& worker)
{
    if (device.sync().nextCrudBatch(1) || worker.status().uploading)
        return false;
    Statement gate(device.sync().connection(), QStringLiteral(
        "SELECT target_op < 9223372036854775807 AND target_op <= last_op AND NOT EXISTS (SELECT 1 FROM sync_rows_to_apply)"
        " FROM sync_buckets WHERE name = '$local'"));
    return gate.step() && gate.integer(0) == 1;
}

void BM_Upload10kQueuedChangesClientOnWorker(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto backend = freshBackend();
        if (!backend->isRunning()) {
            state.SkipWithError("the loopback backend did not start");
            return;
        }
        SyncDevice device(*backend);
        device.signUp(freshEmail());
        queueTasks(device);
        // Its thread and connection start before the clock, as in the app.
        SyncWorker worker(device.sync(), SyncDeviceOptions::fastSyncOptions());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        worker.connect(device.connector());
        const bool done = SyncDevice::waitFor([&] { return uploadedThroughWorker(device, worker); }, 120000);
        report(state, timer, done);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FirstDownloadOf10kRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto backend = freshBackend();
        if (!backend->isRunning()) {
            state.SkipWithError("the loopback backend did not start");
            return;
        }
        const QString email = freshEmail();
        {
            SyncDevice source(*backend);
            source.signUp(email);
            queueTasks(source);
            source.connect();
            if (!waitUntilUploaded(source, 120000)) {
                state.SkipWithError("the rows did not reach the server");
                return;
            }
        }
        SyncDevice device(*backend);
        state.ResumeTiming();
        device.signIn(email);
        QElapsedTimer timer;
        timer.start();
        device.connect();
        const bool done = SyncDevice::waitFor([&] { return device.count(QStringLiteral("tasks")) == kRows; }, 120000);
        report(state, timer, done);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ReferencePlainInsert10kRows)->UseManualTime()->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload10kQueuedChanges)->UseManualTime()->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upload10kQueuedChangesClientOnWorker)->UseManualTime()->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDownloadOf10kRows)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
