// Upload of 10,000 queued changes and the first download of 10,000 rows into an
// empty database, through a loopback backend started afresh for each repetition
// (its start is not timed). Rows per second are reported as the "rows/s" counter.
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "support/sync_device.h"

#include <QElapsedTimer>
#include <QUuid>

#include <memory>

#include <benchmark/benchmark.h>

using namespace korvane;
using korvane::test::LocalBackendProcess;
using korvane::test::SyncDevice;

namespace {

constexpr int kRows = 10'000;

std::unique_ptr<LocalBackendProcess> freshBackend()
{
    return std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")});
}

// Done when the queue is empty and the client is not uploading: one indexed look at
// the queue's oldest entry, no count over it.
bool waitUntilUploaded(SyncDevice& device, int timeoutMs)
{
    return SyncDevice::waitFor([&] { return !device.sync().nextCrudBatch(1) && !device.client().status().uploading; },
                               timeoutMs);
}

QString freshEmail()
{
    return QStringLiteral("bench-%1@example.org").arg(QUuid::createUuid().toString(QUuid::Id128));
}

// Rows as the app's data layer writes them: stamped with the signed-in user.
void queueTasks(SyncDevice& device)
{
    const QString userId = device.backend().auth().currentSession()->user.id;
    Transaction transaction(device.sync().connection());
    Statement insert(device.sync().connection(), QStringLiteral(
        "INSERT INTO tasks (id, title, priority, is_completed, is_archived, sort_order, revision, created_at, updated_at,"
        " user_id) VALUES (?1, ?2, 4, 0, 0, ?3, 0, 1700000000000, 1700000000000, ?4)"));
    for (int i = 0; i < kRows; ++i) {
        insert.reset();
        insert.bindAll({QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("Задача %1").arg(i), i, userId});
        insert.execute();
    }
    transaction.commit();
}

void report(benchmark::State& state, qint64 elapsedMs, bool done)
{
    if (!done)
        state.SkipWithError("the transfer did not finish in time");
    state.SetIterationTime(double(elapsedMs) / 1000.0);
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
        report(state, timer.elapsed(), done);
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
        report(state, timer.elapsed(), done);
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Upload10kQueuedChanges)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstDownloadOf10kRows)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
