// With 10,000 tasks: one write, then the watched inbox-style list delivers its new
// result. Also reports the memory of holding 10,000 loaded task rows.
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

constexpr int kTasks = 10'000;

struct BenchDatabase
{
    QTemporaryDir dir;
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(dir.filePath(QStringLiteral("bench.sqlite")), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    KorvaneDatabase db{*connection};

    BenchDatabase()
    {
        db.transaction([&] {
            for (int i = 0; i < kTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(newUuid(), QStringLiteral("Задача %1").arg(i));
                task.priority = qint64(1 + i % 4);
                if (i % 3 == 0)
                    task.projectId = QStringLiteral("project");
                db.insert(db.tasks(), task);
            }
        });
    }
};

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

void BM_InboxRerunAfterWrite(benchmark::State& state)
{
    BenchDatabase bench;
    auto inbox = bench.db.watch<QList<TaskEntry>>({QStringLiteral("tasks")}, [&] {
        return bench.db.select(bench.db.tasks(),
                               QStringLiteral("WHERE project_id IS NULL AND deleted_at IS NULL AND is_archived = 0 "
                                              "AND is_completed = 0 ORDER BY priority, due_date, sort_order, created_at DESC"));
    });
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bench.db.insert(bench.db.tasks(), TasksCompanion::insert(newUuid(), QStringLiteral("Новая")));
        const int runsBefore = inbox->runCount();
        while (inbox->runCount() == runsBefore)
            QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(inbox->value().value().size());
}
BENCHMARK(BM_InboxRerunAfterWrite)->Unit(benchmark::kMillisecond);

void BM_HoldTenThousandRows(benchmark::State& state)
{
    BenchDatabase bench;
    for (auto _ : state) {
        const qint64 before = residentKilobytes();
        const QList<TaskEntry> rows = bench.db.select(bench.db.tasks());
        state.counters["rss_kib_for_rows"] = double(residentKilobytes() - before);
        state.counters["rows"] = double(rows.size());
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_HoldTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
