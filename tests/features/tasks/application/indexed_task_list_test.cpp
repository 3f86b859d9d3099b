// The lists over all visible tasks (saved filters, search) test only the tasks a
// write changed, also when the rows behind them had to be read in full (a write of
// another connection: a second window, another program), once that read is in.
#include "database/daos/parallel_connections.h"
#include "database/daos/task_order_key.h"
#include "database/sqlite/statement.h"
#include "database/sync/table_change_watcher.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/visible_task_index.h"
#include "support/task_rows_read_again.h"
#include "support/temp_database.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

QStringList idsOf(const LiveValue<QList<TaskEntry>>& list)
{
    QStringList ids;
    for (const TaskEntry& task : list.value().value())
        ids.append(task.id);
    return ids;
}

// The visible tasks the query's condition picks, in the open-task order, as stored.
QStringList storedIds(KorvaneDatabase& db, const QString& condition)
{
    QStringList ids;
    db.customSelect(QStringLiteral("SELECT id FROM tasks WHERE deleted_at IS NULL AND is_archived = 0 AND ") + condition + QLatin1Char(' ')
                        + openTaskOrdering(),
                    {}, [&](const Statement& statement) { ids.append(statement.text(0)); });
    return ids;
}

// The look-ups by id behind the lists (the index's entries, each list's members) are
// made a stretch per turn after they open: a write that comes before they are made,
// and writes after, each leave every list as a fresh read, told as row changes.
TEST(IndexedTaskListTest, ListsOpenedJustBeforeAnotherConnectionsWriteFollowItAsAFreshReadWould)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    FileDatabase worker(dir.path());
    KorvaneDatabase& db = *window.database;
    // More tasks than a stretch takes, so that the look-ups take more than one.
    constexpr int kTasks = 5000;
    db.transaction([&] {
        for (int i = 0; i < kTasks; ++i) {
            TasksCompanion task = TasksCompanion::insert(QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Задача"));
            task.priority = qint64(1 + i % 4);
            db.insert(db.tasks(), task);
        }
    });
    auto index = std::make_shared<VisibleTaskIndex>(db);
    // As many rows are loaded on a pool thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->isReady(); }, 30'000));

    struct Shown
    {
        const char* condition;
        std::unique_ptr<IndexedTaskList> list;
    };
    std::vector<Shown> shown;
    const auto open = [&](const char* condition, std::function<bool(const TaskEntry&)> test) {
        shown.push_back({condition, std::make_unique<IndexedTaskList>(index, [test](const VisibleTaskIndex&) {
                             return [test](const IndexedTask& task) { return test(task.task()); };
                         })});
    };
    open("1", [](const TaskEntry&) { return true; });
    open("priority = 1", [](const TaskEntry& task) { return task.priority == 1; });
    open("title = 'Другая'", [](const TaskEntry& task) { return task.title == QStringLiteral("Другая"); });

    const std::vector<std::pair<const char*, QString>> writes{
        {"retitled, as the lists open", QStringLiteral("UPDATE tasks SET title = 'Другая' WHERE id = 't0001'")},
        {"raised, so it moves", QStringLiteral("UPDATE tasks SET priority = 1 WHERE id = 't0002'")},
        {"retitled back", QStringLiteral("UPDATE tasks SET title = 'Задача' WHERE id = 't0001'")},
        {"removed", QStringLiteral("DELETE FROM tasks WHERE id = 't0004'")},
    };
    for (const auto& [name, sql] : writes) {
        SCOPED_TRACE(name);
        worker.database->connection().execute(sql);
        window.connection->changeWatcher().poll();
        ASSERT_TRUE(waitForTaskRowsReadAgain(db));
        for (const Shown& each : shown) {
            SCOPED_TRACE(each.condition);
            EXPECT_EQ(idsOf(*each.list), storedIds(db, QString::fromUtf8(each.condition)));
            EXPECT_FALSE(each.list->lastChange().everything);
        }
    }
}

} // namespace
} // namespace korvane::test
