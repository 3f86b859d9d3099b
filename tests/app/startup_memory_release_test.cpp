#include "app/startup_memory_release.h"
#include "database/daos/task_dao.h"
#include "database/daos/task_row_mirror.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sqlite/connection.h"
#include "database/sync/sync_database.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/temp_database.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <semaphore>

namespace korvane::test {
namespace {

// An account's file with enough tasks that reading them all fills the page cache.
struct StartedFile
{
    explicit StartedFile(const QString& path)
        : sync(SyncDatabase::open(path, powerSyncSchema()))
        , connection(std::make_unique<QueryConnection>(*sync))
        , database(std::make_unique<KorvaneDatabase>(*connection))
    {
        database->transaction([&] {
            for (int i = 0; i < 2000; ++i) {
                database->insert(database->tasks(),
                                 TasksCompanion::insert(QStringLiteral("task-%1").arg(i),
                                                        QStringLiteral("Задача с длинным названием номер %1").arg(i)));
            }
        });
        // As the start does: every row read on the UI thread's connection once.
        database->taskDao().allOpen();
    }

    qint64 cachedBytes() { return database->connection().cachedPageBytes(); }

    std::unique_ptr<SyncDatabase> sync;
    std::unique_ptr<QueryConnection> connection;
    std::unique_ptr<KorvaneDatabase> database;
};

TEST(StartupMemoryRelease, ThePageCacheGoesOnceTheRowsAreInMemory)
{
    TempDatabaseDir dir;
    StartedFile file(dir.path());
    const std::shared_ptr<TaskRowMirror> rows = file.database->taskDao().rowMirror();
    // The rows' read is held until the release has been asked for.
    std::binary_semaphore go(0);
    rows->loadInBackground([&] { go.acquire(); });
    const LiveTaskList open = file.database->taskDao().watchAllOpen();
    const qint64 before = file.cachedBytes();
    ASSERT_GT(before, 100 * 1024);

    QObject window;
    releaseStartupMemory(*file.database, &window);
    QCoreApplication::processEvents();
    // The lists' first runs may read a page more; a release would leave a fraction.
    EXPECT_GE(file.cachedBytes(), before) << "released while the rows were still being read";

    QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
    go.release();
    ASSERT_TRUE(loaded.wait(5000));
    QTRY_VERIFY_WITH_TIMEOUT(file.cachedBytes() < before / 4, 5000);
    // What the lists show is untouched, and reading goes on as before.
    drainEvents();
    ASSERT_TRUE(open->value().hasData());
    EXPECT_EQ(open->value().value().size(), 2000);
    EXPECT_EQ(file.database->taskDao().allOpen().size(), 2000);
}

} // namespace
} // namespace korvane::test
