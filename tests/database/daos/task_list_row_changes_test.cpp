// A write to one task reaches each open list as that one row: the list places the
// row alone and says what it did (came, went, moved, changed) in lastChange(), and
// a count moves by one without testing the other tasks. The lists still equal the
// same list read afresh.
#include "database/daos/incremental_task_list.h"
#include "database/daos/task_filter.h"
#include "database/daos/task_list_change.h"
#include "database/daos/task_row_mirror.h"
#include "database/sync/row_change_log.h"
#include "database/sync/table_change_watcher.h"
#include "parallel_connections.h"
#include "support/task_rows_read_again.h"
#include "support/temp_database.h"
#include "task_dao_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvane::test {
namespace {

// Large enough that testing every task again would stand out plainly against the limit of one test
// per write checked below.
constexpr int kManyTasks = 300;

// A list under watch, with what it held before the write and how often it spoke.
struct WatchedList
{
    const char* name;
    // Kept beside the live list so that the same selection can be read afresh from the database
    // and compared with it.
    std::function<TaskFilter(const QDateTime& now)> filter;
    LiveTaskList live;
    QList<TaskEntry> before;
    int reports = 0;
};

// A count under watch whose test says how many tasks it was asked about.
struct WatchedCount
{
    const char* name;
    TaskFilter filter;
    LiveTaskCount live;
    // Shared because the filter's test holds the counter too, and these structs are copied into
    // and out of a vector; a plain int would leave the test and the struct with different
    // counters.
    std::shared_ptr<int> tested = std::make_shared<int>(0);
};

class TaskListRowChangesTest : public TaskDaoFixture
{
protected:
    void SetUp() override
    {
        // Many tasks, in the inbox, in two projects, due today, yesterday and later.
        for (int i = 0; i < kManyTasks; ++i) {
            // The number is padded to three digits, so 7 becomes "t007" and the ids run from t000
            // to t299, as the write cases spell them.
            addTask(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')), [&](TasksCompanion& task) {
                task.priority = qint64(1 + i % 4);
                task.sortOrder = qint64(i);
                // The remainders by 3 and 5 decide where a task shows. t010 gives 1 and 0, so it
                // is in p1 and due today; t015 gives 0 and 0, so it has no project and is due
                // today; t003 has neither project nor date.
                if (i % 3 == 1)
                    task.projectId = QStringLiteral("p1");
                if (i % 3 == 2)
                    task.projectId = QStringLiteral("p2");
                if (i % 5 == 0)
                    task.dueDate = QDateTime(m_now.date(), QTime(9, 0));
                if (i % 5 == 1)
                    task.dueDate = QDateTime(m_now.date().addDays(3), QTime(10, 0));
            });
        }
    }

    std::vector<WatchedList> openLists()
    {
        std::vector<WatchedList> lists{
            {"today", [](const QDateTime& now) { return TaskFilter::today(now); }, {}, {}},
            {"inbox", [](const QDateTime&) { return TaskFilter::inbox(); }, {}, {}},
            {"upcoming", [](const QDateTime& now) { return TaskFilter::upcoming(now); }, {}, {}},
        };
        // The indexes must follow the order of the entries above, or a live list would be compared
        // with another list's filter.
        lists[0].live = tasks().watchToday(m_now);
        lists[1].live = tasks().watchInbox();
        lists[2].live = tasks().watchUpcoming(m_now);
        return lists;
    }

    std::vector<WatchedCount> openCounts()
    {
        std::vector<WatchedCount> counts{{"inbox", TaskFilter::inbox(), {}}, {"today", TaskFilter::today(m_now), {}}};
        for (WatchedCount& count : counts) {
            // Only the watched copy of the filter gets the counting test. The original keeps the
            // plain one, so the fresh countFiltered used for comparison does not add to the tally.
            TaskFilter counted = count.filter;
            counted.test = [test = count.filter.test, tested = count.tested](const MirroredTask& task) {
                ++*tested;
                return test(task);
            };
            count.live = tasks().watchCount(counted);
        }
        return counts;
    }

    // Seeding, filters and writes all take the date from this one fixed value, so a task seeded as
    // due today is due today for the lists as well.
    const QDateTime m_now = QDateTime(QDate(2026, 3, 29), QTime(12, 0));
};

struct WriteCase
{
    const char* name;
    // Has to be the id that the write touches, since the row change reported by a list is checked
    // against it.
    QString taskId;
    std::function<void(TaskDao&, const QDateTime& now)> write;
};

std::vector<WriteCase> writeCases()
{
    // The writes pile up in one database over the loop, so every case has a task of its own and
    // finds it as seeded. For example, t045 starts at priority 1 + 45 % 4 = 2 and goes to 4; t030
    // has no project until it moves to p1.
    return {
        {"rename", QStringLiteral("t010"),
         [](TaskDao& dao, const QDateTime&) { dao.updateTaskDetails(QStringLiteral("t010"), {.title = QStringLiteral("Позвонить")}); }},
        {"complete", QStringLiteral("t015"), [](TaskDao& dao, const QDateTime&) { dao.toggleTask(QStringLiteral("t015"), true); }},
        {"move to a project", QStringLiteral("t030"),
         [](TaskDao& dao, const QDateTime&) { dao.updateTaskDetails(QStringLiteral("t030"), {.projectId = QStringLiteral("p1")}); }},
        {"reschedule into today", QStringLiteral("t003"),
         [](TaskDao& dao, const QDateTime& now) {
             dao.updateTaskDetails(QStringLiteral("t003"), {.dueDate = QDateTime(now.date(), QTime(18, 0))});
         }},
        {"reschedule out of today", QStringLiteral("t020"),
         [](TaskDao& dao, const QDateTime& now) {
             dao.updateTaskDetails(QStringLiteral("t020"), {.dueDate = QDateTime(now.date().addDays(2), QTime(8, 0))});
         }},
        {"raise the priority (moves within the order)", QStringLiteral("t045"),
         [](TaskDao& dao, const QDateTime&) { dao.updateTaskDetails(QStringLiteral("t045"), {.priority = qint64(4)}); }},
        {"delete", QStringLiteral("t060"), [](TaskDao& dao, const QDateTime&) { dao.deleteTask(QStringLiteral("t060")); }},
        {"insert", QStringLiteral("new"),
         [](TaskDao& dao, const QDateTime& now) {
             TasksCompanion task = TasksCompanion::insert(QStringLiteral("new"), QStringLiteral("Новая"));
             task.dueDate = QDateTime(now.date(), QTime(7, 0));
             dao.createTask(task, {});
         }},
    };
}

// Looks for the id alone, so a task whose other columns were changed still counts as shown.
bool lists(const QList<TaskEntry>& tasks, const QString& id)
{
    return std::any_of(tasks.cbegin(), tasks.cend(), [&](const TaskEntry& task) { return task.id == id; });
}

TEST_F(TaskListRowChangesTest, OneWriteIsOneRowOfEachListThatShowsItAndEachListEqualsAFreshRead)
{
    for (const WriteCase& write : writeCases()) {
        SCOPED_TRACE(write.name);
        std::vector<WatchedList> watched = openLists();
        std::vector<WatchedCount> counts = openCounts();
        // The first load has to be delivered before the old contents are copied and the change
        // signal is connected; otherwise it would count as a report of the write.
        drainEvents();
        for (WatchedList& list : watched) {
            ASSERT_TRUE(list.live->value().hasData()) << list.name;
            list.before = list.live->value().value();
            // The lambda refers to an element of `watched`, so the vector must not grow or be
            // reordered while the connection lives.
            QObject::connect(list.live.get(), &LiveQueryBase::changed, [&list] { ++list.reports; });
        }
        // The first count may have tested every task, so the tally restarts here and covers only
        // the write.
        for (WatchedCount& count : counts)
            *count.tested = 0;

        write.write(tasks(), m_now);
        drainEvents();

        for (WatchedList& list : watched) {
            SCOPED_TRACE(list.name);
            const QList<TaskEntry>& now = list.live->value().value();
            EXPECT_EQ(now, tasks().selectFiltered(list.filter(m_now))) << "the list equals a fresh read";
            // A list is exempt only if the task was absent both before and after. When t030 moves
            // to p1 the inbox no longer shows it, but it did before, so a report is still due.
            if (!lists(list.before, write.taskId) && !lists(now, write.taskId)) {
                EXPECT_EQ(list.reports, 0) << "a list that never showed the task is not told";
                continue;
            }
            ASSERT_EQ(list.reports, 1);
            // The handle gives the general live query; the change is reached through a second
            // interface of the same object. The null check has to stop the test, because the
            // pointer is used on the next line.
            const auto* source = dynamic_cast<const TaskListChangeSource*>(list.live.get());
            ASSERT_NE(source, nullptr);
            const TaskListChange& change = source->lastChange();
            ASSERT_FALSE(change.everything) << "one row, not the whole list";
            ASSERT_EQ(change.rows.size(), 1u);
            EXPECT_EQ(change.rows.front().taskId, write.taskId);
            // Replayed on the contents from before the write, which shows that the positions in
            // the change refer to the old list and are enough for a reader that keeps its own
            // copy.
            QList<TaskEntry> replayed = list.before;
            applyRowChange(replayed, change.rows.front());
            EXPECT_EQ(replayed, now) << "the row change alone turns the old list into the new one";
        }
        for (const WatchedCount& count : counts) {
            SCOPED_TRACE(count.name);
            ASSERT_TRUE(count.live->value().hasData());
            EXPECT_EQ(count.live->value().value(), tasks().countFiltered(count.filter));
            EXPECT_LE(*count.tested, 1) << "only the written task is tested again";
        }
    }
}

// When the rows must be read in full (another connection wrote, or one commit touched
// more rows than are read one by one) the copy compares them with the ones it held
// (another connection's write once its read on a thread of its own is in):
// the lists still learn which tasks changed, and place those alone.
TEST(TaskListRowChangesOnFile, AFullReadStillNamesOnlyTheChangedTasks)
{
    TempDatabaseDir dir;
    // Two databases opened over one directory give two connections to the same file, so that
    // writes by `worker` reach `window` from outside.
    FileDatabase window(dir.path());
    FileDatabase worker(dir.path());
    KorvaneDatabase& db = *window.database;
    // Derived from the limit so that the seeding commit exceeds it, whatever its value.
    const int many = RowChangeLog::kMaxRowsReadOneByOne + 100;
    db.transaction([&] {
        for (int i = 0; i < many; ++i)
            db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("t%1").arg(i), QStringLiteral("Задача")));
    });
    const std::shared_ptr<TaskRowMirror> mirror = db.taskDao().rowMirror();
    const LiveTaskList inbox = db.taskDao().watchInbox();
    window.connection->changeWatcher().poll();
    drainEvents();
    ASSERT_EQ(inbox->value().value().size(), many);
    qint64 generation = mirror->generation();

    struct Step
    {
        const char* name;
        std::function<void()> write;
        QSet<QString> changed;
    };
    // Even numbers only, so the rename touches neither t7, completed by an earlier step, nor t9,
    // removed by another.
    QSet<QString> renamed;
    for (int i = 0; i < many; i += 2)
        renamed.insert(QStringLiteral("t%1").arg(i));
    // The completed ids are t2, t5 and so on up to t89, each leaving remainder 2 by 3. That avoids
    // t7 and the removed t9, so every update finds an open row; with the 30 added tasks the set
    // holds 60 ids.
    QSet<QString> completedOrAdded;
    for (int i = 0; i < 30; ++i)
        completedOrAdded << QStringLiteral("t%1").arg(i * 3 + 2) << QStringLiteral("added%1").arg(i);
    const std::vector<Step> steps{
        {"another connection completes one task",
         [&] {
             worker.database->update(worker.database->tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"),
                                     {QStringLiteral("t7")});
         },
         {QStringLiteral("t7")}},
        {"another connection adds one and removes one",
         [&] {
             // The insert and the delete share a transaction, so they arrive as one commit.
             worker.database->transaction([&] {
                 worker.database->insert(worker.database->tasks(), TasksCompanion::insert(QStringLiteral("new"), QStringLiteral("Новая")));
                 worker.database->deleteWhere(worker.database->tasks(), QStringLiteral("id = ?1"), {QStringLiteral("t9")});
             });
         },
         {QStringLiteral("new"), QStringLiteral("t9")}},
        {"one commit renames more rows than are read one by one",
         [&] {
             db.transaction([&] {
                 for (const QString& id : renamed)
                     db.update(db.tasks(), TasksCompanion{.title = QStringLiteral("Новое")}, QStringLiteral("id = ?1"), {id});
             });
         },
         renamed},
        {"one commit completes some tasks and adds others (merged in one pass)",
         [&] {
             db.transaction([&] {
                 for (int i = 0; i < 30; ++i) {
                     db.update(db.tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"),
                               {QStringLiteral("t%1").arg(i * 3 + 2)});
                     TasksCompanion task = TasksCompanion::insert(QStringLiteral("added%1").arg(i), QStringLiteral("Новая"));
                     task.priority = qint64(1 + i % 4);
                     db.insert(db.tasks(), task);
                 }
             });
         },
         completedOrAdded},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.write();
        // The order matters: poll() looks for the commit, drainEvents() delivers what that set
        // off, and the wait lets a read on another thread finish. Comparing any earlier could meet
        // the old rows.
        window.connection->changeWatcher().poll();
        drainEvents();
        ASSERT_TRUE(waitForTaskRowsReadAgain(db));
        const TaskRowMirror::Changes changes = mirror->changesSince(generation);
        EXPECT_FALSE(changes.everything);
        EXPECT_EQ(changes.taskIds, step.changed);
        EXPECT_EQ(inbox->value().value(), db.taskDao().selectFiltered(TaskFilter::inbox()));
    }
}

// The kinds of step the lists make, each applied to the list as it was.
TEST(TaskListRowChangeTest, EachKindOfStepEditsTheListAsItSays)
{
    // Ids here are plain ASCII, but titles may be Cyrillic, so the title is decoded as UTF-8.
    const auto task = [](const char* id, const char* title = "") {
        TaskEntry entry;
        entry.id = QString::fromLatin1(id);
        entry.title = QString::fromUtf8(title);
        return entry;
    };
    const QList<TaskEntry> start{task("a"), task("b"), task("c"), task("d")};
    struct Step
    {
        const char* name;
        TaskListRowChange change;
        QStringList ids;
        QString titleOfB;
    };
    // Each change holds the id, the old position, the new position and the row. The new position
    // counts after the row has been taken out: moving b from 1 to 3 first leaves a, c, d and then
    // gives a, c, d, b. No old position means an insertion, and no new one a removal.
    const std::vector<Step> steps{
        {"changed in place", {QStringLiteral("b"), 1, 1, task("b", "Новое")}, {"a", "b", "c", "d"}, QStringLiteral("Новое")},
        {"moved down", {QStringLiteral("b"), 1, 3, task("b")}, {"a", "c", "d", "b"}, QString()},
        {"moved up", {QStringLiteral("c"), 2, 0, task("c")}, {"c", "a", "b", "d"}, QString()},
        {"removed", {QStringLiteral("d"), 3, std::nullopt, std::nullopt}, {"a", "b", "c"}, QString()},
        {"inserted", {QStringLiteral("e"), std::nullopt, 2, task("e")}, {"a", "b", "e", "c", "d"}, QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Every step begins from a fresh copy, so its positions refer to the same four rows and
        // not to the result of the step before.
        QList<TaskEntry> tasks = start;
        applyRowChange(tasks, step.change);
        QStringList ids;
        for (const TaskEntry& entry : tasks)
            ids << entry.id;
        EXPECT_EQ(ids, step.ids);
        // An empty title means that the case does not check it. Where one is given, b has stayed
        // at index 1.
        if (!step.titleOfB.isEmpty())
            EXPECT_EQ(tasks.at(1).title, step.titleOfB);
    }
}

} // namespace
} // namespace korvane::test
