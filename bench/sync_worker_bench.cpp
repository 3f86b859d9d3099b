// How long the window's thread stalls while the first download of 10,000 rows
// arrives, and while 10,000 queued changes go up: with the sync client on the
// window's thread (the reference) and on its worker thread, in the same run, each
// against a loopback backend started afresh (not timed). The time reported is the
// longest gap between the turns of a 5 ms timer on the window's thread;
// "transfer_ms" is how long the transfer took. The timer's interval is the floor of
// the figure: 5 ms means the loop was never late. On a busy machine a gap also holds
// time the thread waited to be scheduled; "busy_ms" is the longest CPU time the
// window's thread itself spent between two turns (the mean over repetitions).
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/sync_worker.h"
#include "support/sync_device.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>

#include <memory>

#include <time.h>

#include <benchmark/benchmark.h>

using namespace korvane;
using korvane::test::LocalBackendProcess;
using korvane::test::SyncDevice;
using korvane::test::SyncDeviceOptions;

namespace {

constexpr int kRows = 10'000;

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

// CPU time of the calling thread.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The longest time the thread's event loop did not turn while it ran, and the
// longest CPU time the thread spent between two turns.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 cpu = threadCpuNs();
            m_longestNs = std::max(m_longestNs, m_sinceTurn.nsecsElapsed());
            m_longestBusyNs = std::max(m_longestBusyNs, cpu - m_cpuAtTurn);
            m_sinceTurn.restart();
            m_cpuAtTurn = cpu;
        });
        m_sinceTurn.start();
        m_cpuAtTurn = threadCpuNs();
        m_timer.start();
    }
    double longestMs() const { return double(m_longestNs) / 1e6; }
    double longestBusyMs() const { return double(m_longestBusyNs) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTurn;
    qint64 m_longestNs = 0;
    qint64 m_cpuAtTurn = 0;
    qint64 m_longestBusyNs = 0;
};

void BM_WindowStallDuringFirstDownloadOf10kRows(benchmark::State& state)
{
    const bool onWorker = state.range(0) == 1;
    state.SetLabel(onWorker ? "client on a worker thread" : "client on the window thread (reference)");
    qint64 downloadMs = 0;
    double busyMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto backend = std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")});
        if (!backend->isRunning()) {
            state.SkipWithError("the loopback backend did not start");
            return;
        }
        const QString email = QStringLiteral("bench-%1@example.org").arg(QUuid::createUuid().toString(QUuid::Id128));
        {
            SyncDevice source(*backend);
            source.signUp(email);
            queueTasks(source);
            source.connect();
            if (!SyncDevice::waitFor([&] { return !source.sync().nextCrudBatch(1) && !source.client().status().uploading; },
                                     120000)) {
                state.SkipWithError("the rows did not reach the server");
                return;
            }
        }
        SyncDevice device(*backend);
        device.signIn(email);
        std::unique_ptr<SyncWorker> worker;
        state.ResumeTiming();

        StallMeter meter;
        QElapsedTimer timer;
        timer.start();
        if (onWorker) {
            worker = std::make_unique<SyncWorker>(device.sync(), SyncDeviceOptions::fastSyncOptions());
            worker->connect(device.connector());
        } else {
            device.connect();
        }
        const bool done = SyncDevice::waitFor([&] { return device.count(QStringLiteral("tasks")) == kRows; }, 120000);
        downloadMs += timer.elapsed();
        if (!done)
            state.SkipWithError("the download did not finish in time");
        state.SetIterationTime(meter.longestMs() / 1000.0);
        busyMs += meter.longestBusyMs();
        worker.reset();
    }
    state.counters["transfer_ms"] = benchmark::Counter(double(downloadMs), benchmark::Counter::kAvgIterations);
    state.counters["busy_ms"] = benchmark::Counter(busyMs, benchmark::Counter::kAvgIterations);
}

void BM_WindowStallDuringUploadOf10kQueuedChanges(benchmark::State& state)
{
    const bool onWorker = state.range(0) == 1;
    state.SetLabel(onWorker ? "client on a worker thread" : "client on the window thread (reference)");
    qint64 transferMs = 0;
    double busyMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto backend = std::make_unique<LocalBackendProcess>(QStringList{QStringLiteral("--autoconfirm")});
        if (!backend->isRunning()) {
            state.SkipWithError("the loopback backend did not start");
            return;
        }
        SyncDevice device(*backend);
        device.signUp(QStringLiteral("bench-%1@example.org").arg(QUuid::createUuid().toString(QUuid::Id128)));
        queueTasks(device);
        std::unique_ptr<SyncWorker> worker;
        state.ResumeTiming();

        StallMeter meter;
        QElapsedTimer timer;
        timer.start();
        if (onWorker) {
            worker = std::make_unique<SyncWorker>(device.sync(), SyncDeviceOptions::fastSyncOptions());
            worker->connect(device.connector());
        } else {
            device.connect();
        }
        SyncControl& client = onWorker ? static_cast<SyncControl&>(*worker) : device.client();
        const bool done = SyncDevice::waitFor(
            [&] { return !device.sync().nextCrudBatch(1) && client.status().connected && !client.status().uploading; }, 120000);
        transferMs += timer.elapsed();
        if (!done)
            state.SkipWithError("the upload did not finish in time");
        state.SetIterationTime(meter.longestMs() / 1000.0);
        busyMs += meter.longestBusyMs();
        worker.reset();
    }
    state.counters["transfer_ms"] = benchmark::Counter(double(transferMs), benchmark::Counter::kAvgIterations);
    state.counters["busy_ms"] = benchmark::Counter(busyMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_WindowStallDuringUploadOf10kQueuedChanges)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WindowStallDuringFirstDownloadOf10kRows)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
