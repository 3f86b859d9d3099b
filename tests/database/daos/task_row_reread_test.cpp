// A write from elsewhere (another connection or process) names no row: the task rows
// in memory read every row again on a thread of their own while the window goes on,
// and the lists learn the tasks that changed once that read is in. This connection's
// writes made meanwhile reach the lists at once and are not lost when the read lands.
#include "database/daos/incremental_task_list.h"
#include "database/daos/task_filter.h"
#include "database/daos/task_list_change.h"
#include "database/daos/task_order_key.h"
#include "database/daos/task_row_mirror.h"
#include "database/sqlite/statement.h"
#include "database/sync/table_change_watcher.h"
#include "parallel_connections.h"
#include "support/temp_database.h"

#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace korvane::test {
namespace {

// Ids hold four digits, so this has to stay at or below 10000 for them to keep one width.
constexpr int kRereadTasks = 3'000;
// An upper bound only: qWaitFor returns as soon as its condition holds, so a passing run doesn't
// wait this long.
constexpr int kRereadLandsWithinMs = 30'000;

QString rereadTaskId(int i)
{
    // Pads to four digits, so 7 gives "r0007" and ids sort as text in the order of their numbers.
    return QStringLiteral("r%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Lets the first read of every row through and holds each later one until let go.
class HeldRereads
{
public:
    // The hook captures this object, so it has to outlive the reads that call it. The reader
    // blocks inside the hook, on the thread that runs it.
    std::function<void()> hook()
    {
        return [this] {
            std::unique_lock lock(m_mutex);
            // The count goes up under the lock, so exactly one call sees 0 and passes; the second
            // and later ones go on to the wait.
            if (m_reads++ == 0)
                return;
            // Never lowered again, so it says that a read has reached the hold, not that it is
            // still there.
            ++m_waiting;
            m_woken.notify_all();
            // The predicate covers spurious wake-ups and a release that came before the wait; once
            // let go, further reads pass straight through.
            m_woken.wait(lock, [this] { return m_letGo; });
        };
    }

    // Asked from qWaitFor instead of waiting on the condition variable, so the window's event loop
    // keeps turning meanwhile.
    bool oneIsWaiting()
    {
        std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }

    // May be called more than once: the tests call it in their course and again from a scope
    // guard.
    void letGo()
    {
        std::lock_guard lock(m_mutex);
        m_letGo = true;
        m_woken.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_woken;
    int m_reads = 0;
    int m_waiting = 0;
    bool m_letGo = false;
};

// Two connections to one directory: m_window is the side under test, m_elsewhere plays the other
// program. Its writes are unknown to the window until hear() polls for them.
class TaskRowRereadTest : public ::testing::Test
{
protected:
    TaskRowRereadTest()
        : m_window(m_dir.path())
        , m_elsewhere(m_dir.path())
    {
        KorvaneDatabase& db = *m_window.database;
        // One transaction makes the whole seed a single commit instead of thousands.
        db.transaction([&] {
            db.insert(db.projects(), ProjectsCompanion::insert(QStringLiteral("p1"), QStringLiteral("Дача")));
            db.insert(db.labels(), LabelsCompanion::insert(QStringLiteral("l1"), QStringLiteral("Дом")));
            for (int i = 0; i < kRereadTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(rereadTaskId(i), QStringLiteral("Задача %1").arg(i));
                // Priorities cycle through 1 to 4 while the sort order follows the number. The
                // steps of 3, 5 and 7 below overlap on purpose of coverage: task 10 is in the
                // project and due today, task 15 has no project but is due today, task 0 carries
                // the label.
                task.priority = qint64(1 + i % 4);
                task.sortOrder = qint64(i);
                if (i % 3 == 1)
                    task.projectId = QStringLiteral("p1");
                if (i % 5 == 0)
                    task.dueDate = QDateTime(m_now.date(), QTime(9, 0));
                db.insert(db.tasks(), task);
                if (i % 7 == 0)
                    db.insert(db.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-%1").arg(i), rereadTaskId(i),
                                                                           QStringLiteral("l1")));
            }
        });
    }

    KorvaneDatabase& db() { return *m_window.database; }
    KorvaneDatabase& elsewhere() { return *m_elsewhere.database; }

    // The window hears of what was committed, as its change watcher's timer would tell it.
    void hear()
    {
        // Polling by hand keeps the test independent of the timer; the events drained next carry
        // the news on to the lists.
        m_window.connection->changeWatcher().poll();
        drainEvents();
    }

    // The reference answer: the table is selected anew and sorted by the same key the rows are
    // kept by, without asking the mirror.
    QList<TaskEntry> freshTasks()
    {
        QList<TaskEntry> tasks = db().select(db().tasks());
        std::sort(tasks.begin(), tasks.end(),
                  [](const TaskEntry& a, const TaskEntry& b) { return TaskOrderKey::of(a) < TaskOrderKey::of(b); });
        return tasks;
    }

    // Works out the label's list from the two tables separately. The set drops repeated links, and
    // going through freshTasks() gives the ids in list order.
    QStringList freshLabelled(const QString& labelId)
    {
        QSet<QString> linked;
        db().customSelect(QStringLiteral("SELECT task_id FROM task_labels WHERE label_id = ?1"), {labelId},
                          [&](const Statement& row) { linked.insert(row.text(0)); });
        QStringList ids;
        for (const TaskEntry& task : freshTasks()) {
            // Only open tasks count: a deleted, archived or completed one is left out even when
            // its link remains.
            if (!task.deletedAt && !task.isArchived && !task.isCompleted && linked.contains(task.id))
                ids << task.id;
        }
        return ids;
    }

    static QStringList idsIn(const QList<TaskEntry>& tasks)
    {
        QStringList ids;
        for (const TaskEntry& task : tasks)
            ids << task.id;
        return ids;
    }

    void retitleHere(const QString& id, const QString& title)
    {
        db().update(db().tasks(), TasksCompanion{.title = title}, QStringLiteral("id = ?1"), {id});
    }

    // A fixed noon, with the seeded due times at 9:00 of the same day, so the today list doesn't
    // depend on when the test runs.
    const QDateTime m_now = QDateTime(QDate(2026, 3, 29), QTime(12, 0));
    // Declared before both databases, so it is destroyed after them and the directory outlives the
    // open files.
    TempDatabaseDir m_dir;
    FileDatabase m_window;
    FileDatabase m_elsewhere;
};

TEST_F(TaskRowRereadTest, AWriteFromElsewhereIsReadOffTheWindowsThreadAndWritesHereMeanwhileAreKept)
{
    HeldRereads held;
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
    // The hook goes in before any list is watched, so the initial load is the read let through and
    // the first read again is the one held.
    mirror->loadInBackground(held.hook());
    const LiveTaskList inbox = db().taskDao().watchInbox();
    const LiveTaskList today = db().taskDao().watchToday(m_now);
    const LiveTaskList project = db().taskDao().watchProject(QStringLiteral("p1"));
    const LiveTaskList labelled = db().taskDao().watchByLabel(QStringLiteral("l1"));
    const std::vector<std::pair<const char*, LiveTaskList>> lists{
        {"inbox", inbox}, {"today", today}, {"project", project}, {"label", labelled}};
    // A failed ASSERT returns early; without this guard the reader would stay blocked in the hook.
    // Declared after the lists and the hold, it runs before they are destroyed.
    const auto letGoAtTheEnd = qScopeGuard([&held] { held.letGo(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isLoading() && inbox->value().hasData(); }, kRereadLandsWithinMs));
    // The lists take over from their first answers.
    drainEvents();
    drainEvents();
    // The baseline follows the initial load. The count has to be the same at the end although
    // several rows do change in between.
    const qint64 replaced = mirror->rowsReplaced();
    // Every change a list says from here on: none may be the whole list again.
    std::vector<QMetaObject::Connection> watching;
    int wholeLists = 0;
    for (const auto& [name, list] : lists) {
        // Captures the raw pointer, since a shared one would let the list keep itself alive
        // through its own connection. The signal brings no details here, so the change is asked of
        // the list while it is being reported.
        watching.push_back(QObject::connect(list.get(), &LiveQueryBase::changed, [&wholeLists, list = list.get()] {
            if (dynamic_cast<const TaskListChangeSource*>(list)->lastChange().everything)
                ++wholeLists;
        }));
    }

    // Another program retitles, completes, deletes, moves, adds and relabels tasks.
    elsewhere().transaction([&] {
        // The cases differ in the lists they touch: completing 10 takes it out of the project and
        // today, 20 moves from no project into p1, and 25 gets an order below the seeded 0 to
        // 2999. Task 0 loses its label and 30, unlabelled so far, gains it.
        KorvaneDatabase& other = elsewhere();
        other.update(other.tasks(), TasksCompanion{.title = QStringLiteral("Оттуда")}, QStringLiteral("id = ?1"), {rereadTaskId(5)});
        other.update(other.tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {rereadTaskId(10)});
        other.deleteWhere(other.tasks(), QStringLiteral("id = ?1"), {rereadTaskId(15)});
        other.update(other.tasks(), TasksCompanion{.projectId = QStringLiteral("p1")}, QStringLiteral("id = ?1"), {rereadTaskId(20)});
        other.update(other.tasks(), TasksCompanion{.sortOrder = qint64(-5)}, QStringLiteral("id = ?1"), {rereadTaskId(25)});
        other.insert(other.tasks(), TasksCompanion::insert(QStringLiteral("from-elsewhere"), QStringLiteral("Новая оттуда")));
        other.deleteWhere(other.taskLabels(), QStringLiteral("id = ?1"), {QStringLiteral("tl-0")});
        other.insert(other.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-x"), rereadTaskId(30), QStringLiteral("l1")));
    });
    hear();
    // From here the read is known to be in progress, so the writes below surely fall inside it and
    // not before or after.
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.oneIsWaiting(); }, kRereadLandsWithinMs));
    EXPECT_TRUE(mirror->isRereading());

    // Meanwhile this window writes, some of it to the same tasks; each write shows at once.
    retitleHere(rereadTaskId(40), QStringLiteral("Отсюда"));
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("from-here"), QStringLiteral("Новая отсюда")));
    // The same task was retitled elsewhere in the commit being read. This write came later, so its
    // title has to survive when the read lands.
    retitleHere(rereadTaskId(5), QStringLiteral("Отсюда поверх"));
    db().update(db().tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {rereadTaskId(45)});
    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-y"), rereadTaskId(50), QStringLiteral("l1")));
    drainEvents();
    // Checked while the read is still held, which shows that the lists didn't wait for it. Task 45
    // had no project, so it was in the inbox until completed.
    EXPECT_TRUE(idsIn(inbox->value().value()).contains(QStringLiteral("from-here")));
    EXPECT_FALSE(idsIn(inbox->value().value()).contains(rereadTaskId(45)));
    EXPECT_TRUE(idsIn(labelled->value().value()).contains(rereadTaskId(50)));
    // And another program writes again before the first read again is in.
    elsewhere().update(elsewhere().tasks(), TasksCompanion{.title = QStringLiteral("Оттуда снова")}, QStringLiteral("id = ?1"),
                       {rereadTaskId(55)});
    // The change is heard during the held read; the final comparison fails if that read landing
    // counts as having covered it.
    hear();

    // The hold stays open from now on, so a further read caused by the second write isn't stopped.
    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isRereading(); }, kRereadLandsWithinMs));
    drainEvents();

    EXPECT_EQ(mirror->rowsReplaced(), replaced) << "rows that did not change are the ones held";
    QList<TaskEntry> rows;
    for (const MirroredTask* row : mirror->ordered())
        rows.append(row->task);
    // Compares order as well as content: a right row in the wrong place fails too.
    EXPECT_EQ(rows, freshTasks());
    // The kept lists are set against answers asked for now, so a change missed or applied twice
    // shows up as a difference.
    EXPECT_EQ(inbox->value().value(), db().taskDao().selectFiltered(TaskFilter::inbox()));
    EXPECT_EQ(today->value().value(), db().taskDao().selectFiltered(TaskFilter::today(m_now)));
    EXPECT_EQ(project->value().value(), db().taskDao().projectTasks(QStringLiteral("p1")));
    EXPECT_EQ(idsIn(labelled->value().value()), freshLabelled(QStringLiteral("l1")));
    EXPECT_EQ(wholeLists, 0) << "the lists learn the changed tasks, not every row again";
    // The slots refer to the local counter and must not be called once it is gone.
    for (const QMetaObject::Connection& connection : watching)
        QObject::disconnect(connection);
}

// Until the read again is in, a look-up of tasks by id answers from the file, not from
// rows that may miss what was written elsewhere.
TEST_F(TaskRowRereadTest, TasksLookedUpWhileTheRowsAreReadAgainAreTheStoredOnes)
{
    HeldRereads held;
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
    mirror->loadInBackground(held.hook());
    const LiveTaskList inbox = db().taskDao().watchInbox();
    const auto letGoAtTheEnd = qScopeGuard([&held] { held.letGo(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isLoading() && inbox->value().hasData(); }, kRereadLandsWithinMs));

    elsewhere().update(elsewhere().tasks(), TasksCompanion{.title = QStringLiteral("Оттуда")}, QStringLiteral("id = ?1"),
                       {rereadTaskId(7)});
    hear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.oneIsWaiting(); }, kRereadLandsWithinMs));

    // The read is still held, so the new title can't have come from it.
    const QList<TaskEntry> found = db().taskDao().findByIds({rereadTaskId(7)});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().title, QStringLiteral("Оттуда"));
    // Nothing was completed or deleted in this test, so the full seed of 3000 has to be open.
    EXPECT_EQ(db().taskDao().openTaskIds().size(), kRereadTasks);
    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isRereading(); }, kRereadLandsWithinMs));
}

} // namespace
} // namespace korvane::test
