#include "app/startup_memory_release.h"

#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "database/korvane_database.h"
#include "database/sqlite/connection.h"

#include <QThreadPool>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korvane {

namespace {

// The lists take the rows over in runs queued after the rows are in; this leaves them
// time to finish and drop what they held before.
constexpr int kSettleMs = 500;
// Long lists are made from the rows a stretch at a time, and let go of the answers read
// while the rows loaded only then (seconds at 100,000 tasks on a busy machine): the
// heap is handed back once more after them.
constexpr int kLongListsSettleMs = 3000;
// glibc's most for blocks taken from a heap rather than mapped alone (64-bit).
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr int kFreeTopKept = 256 * 1024;

void releaseHeap()
{
#ifdef __GLIBC__
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

void release(KorvaneDatabase& db)
{
    db.connection().releaseCachedPages();
    releaseHeap();
}

} // namespace

void returnFreedHeapTops()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kFreeTopKept);
#endif
}

void releaseStartupMemory(KorvaneDatabase& db, QObject* context)
{
    const auto settleThenRelease = [&db, context] {
        QTimer::singleShot(kSettleMs, context, [&db] { release(db); });
        QTimer::singleShot(kLongListsSettleMs, context, [] { releaseHeap(); });
    };
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    if (!rows->isLoading()) {
        settleThenRelease();
        return;
    }
    QObject::connect(rows.get(), &TaskRowMirror::loaded, context, settleThenRelease, Qt::SingleShotConnection);
}

} // namespace korvane
