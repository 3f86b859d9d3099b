// With 10,000 tasks: one write, then the watched inbox-style list delivers its new
// result. Also reports the heap bytes of holding 10,000 loaded task rows.
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "database/uuid.h"
#include "features/sync/domain/power_sync_schema.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace korvane;

namespace {

// Both benchmarks build their own temporary database, filled before any timing starts. The first
// times an insert together with the event loop turns until the live query has run again. The
// second selects the whole table once and compares the heap before and after, while the rows are
// still held.
constexpr int kTasks = 10'000;

struct BenchDatabase
{
    // Members initialise in this order and are destroyed in reverse: the file needs the directory,
    // the connection needs the open file, and `db` refers to the connection.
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
                // Every third task, starting at 0, gets a project: 3,334 of 10,000, which leaves
                // 6,666 for the inbox query.
                if (i % 3 == 0)
                    task.projectId = QStringLiteral("project");
                db.insert(db.tasks(), task);
            }
        });
    }
};

// Bytes in use on the heap: unlike the resident size, it counts exactly what was
// allocated, whatever the allocator kept from earlier frees.
qint64 heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // malloc counts large blocks it maps directly in `hblkhd`, apart from `uordblks`, so a big
    // list buffer would be missed without the sum.
    return qint64(info.uordblks + info.hblkhd);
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
        // The new task has no project, so the list grows with each iteration and `rows` ends above
        // its starting size.
        bench.db.insert(bench.db.tasks(), TasksCompanion::insert(newUuid(), QStringLiteral("Новая")));
        // Read after the insert, so this relies on the rerun coming from the event loop; a rerun
        // inside the insert would already be counted, and the loop would wait for another.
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
        const qint64 before = heapBytesInUse();
        const QList<TaskEntry> rows = bench.db.select(bench.db.tasks());
        // `rows` must still be alive here, or its memory would drop out of the difference.
        state.counters["heap_bytes_per_row"] = double(heapBytesInUse() - before) / double(rows.size());
        state.counters["heap_kib_for_rows"] = double(heapBytesInUse() - before) / 1024.0;
        state.counters["rows"] = double(rows.size());
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_HoldTenThousandRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
