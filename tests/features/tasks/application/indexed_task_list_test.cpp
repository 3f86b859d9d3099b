// The lists over all visible tasks (saved filters, search) test only the tasks a
// write changed, also when the rows behind them had to be read in full (a write of
// another connection: a second window, another program), once that read is in.
#include "database/daos/parallel_connections.h"
#include "database/sync/table_change_watcher.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/visible_task_index.h"
#include "support/task_rows_read_again.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvane::test {
namespace {

TEST(IndexedTaskListTest, AnotherConnectionsWriteIsTestedOnlyForTheTasksItChanged)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    FileDatabase worker(dir.path());
    KorvaneDatabase& db = *window.database;
    constexpr int kTasks = 400;
    db.transaction([&] {
        for (int i = 0; i < kTasks; ++i) {
            TasksCompanion task = TasksCompanion::insert(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Задача"));
            task.priority = qint64(1 + i % 4);
            db.insert(db.tasks(), task);
        }
    });
    auto index = std::make_shared<VisibleTaskIndex>(db);
    auto tested = std::make_shared<int>(0);
    IndexedTaskList urgent(index, [tested](const VisibleTaskIndex&) {
        return [tested](const IndexedTask& task) {
            ++*tested;
            return task.task().priority == 1;
        };
    });
    window.connection->changeWatcher().poll();
    drainEvents();
    ASSERT_TRUE(urgent.value().hasData());
    ASSERT_EQ(urgent.value().value().size(), kTasks / 4);

    struct Step
    {
        const char* name;
        std::function<void(KorvaneDatabase&)> write;
        int listed;
    };
    const std::vector<Step> steps{
        {"one task raised", [](KorvaneDatabase& other) {
             other.update(other.tasks(), TasksCompanion{.priority = qint64(1)}, QStringLiteral("id = ?1"), {QStringLiteral("t001")});
         }, kTasks / 4 + 1},
        {"one task completed and one removed", [](KorvaneDatabase& other) {
             other.transaction([&] {
                 other.update(other.tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {QStringLiteral("t004")});
                 other.deleteWhere(other.tasks(), QStringLiteral("id = ?1"), {QStringLiteral("t008")});
             });
         }, kTasks / 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        *tested = 0;
        step.write(*worker.database);
        window.connection->changeWatcher().poll();
        ASSERT_TRUE(waitForTaskRowsReadAgain(db));
        EXPECT_EQ(urgent.value().value().size(), step.listed);
        EXPECT_LE(*tested, 4) << "only the changed tasks are tested, not all " << kTasks;
        EXPECT_EQ(urgent.lastChange().everything, false);
    }
}

} // namespace
} // namespace korvane::test
