// A sync download of many rows, written by the sync layer's worker connection (its
// rowids handed over) row by row or, as the sync client writes it, from a query of
// rows (a row that stands already keeps its rowid), reaches the rows in memory and
// the open lists by the rows it changed: no full read of the table, and a list whose
// rows were edited where they stand learns them as row changes. Rows, links and lists still equal a fresh read
// after every kind of download: edits, new tasks, moves, deletions and label links.
// A write from elsewhere (another program) reaches the rows by the rowids the file's
// row log names: inserts, edits, moves, deletions and links alike, with no read of
// every row. When the log cannot tell (emptied, or more rows than are read on the
// window's thread) every row is read again on a thread of its own while the window
// goes on, and the lists learn the tasks that changed once that read is in; this
// connection's writes made meanwhile reach the lists at once and are not lost when
// the read lands.
#include "database/daos/incremental_task_list.h"
#include "database/daos/task_filter.h"
#include "database/daos/task_list_change.h"
#include "database/daos/task_order_key.h"
#include "database/daos/task_row_mirror.h"
#include "database/sqlite/statement.h"
#include "database/sqlite/transaction.h"
#include "database/sync/crud_entry.h"
#include "database/sync/row_change_log.h"
#include "database/sync/sync_database.h"
#include "database/sync/table_change_watcher.h"
#include "database/sync/worker_commit_mailbox.h"
#include "parallel_connections.h"
#include "project_rows_check.h"
#include "support/temp_database.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace korvane::test {
namespace {

// Enough tasks that a download of more rows than kMaxRowsReadOneByOne is still a
// small part of them.
constexpr int kHeldTasks = 10'000;
constexpr int kDownloadedRows = RowChangeLog::kMaxRowsReadOneByOne + 400;

QString heldTaskId(int i)
{
    return QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Far beyond a read again of every row, even under load.
constexpr int kReadAgainWithinMs = 30'000;

// Holds each read of every row again at its hook until let go; a hook that also runs
// for the first read (before reading) lets that one through.
class HeldRereads
{
public:
    explicit HeldRereads(bool firstReadToo = true)
        : m_reads(firstReadToo ? 0 : 1)
    {
    }

    std::function<void()> hook()
    {
        return [this] {
            std::unique_lock lock(m_mutex);
            if (m_reads++ == 0)
                return;
            ++m_waiting;
            m_woken.notify_all();
            m_woken.wait(lock, [this] { return m_letGo; });
        };
    }

    bool oneIsWaiting()
    {
        std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }

    // How many reads again came to the hook.
    int rereads()
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }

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

// How the worker writes a download: the rows one by one, or the rows a query yields,
// as the sync client writes a checkpoint's rows.
enum class DownloadWrite { RowByRow, FromRowQuery };

class TaskRowDownloadTest : public ::testing::Test
{
protected:
    TaskRowDownloadTest()
        : m_window(m_dir.path())
    {
        KorvaneDatabase& db = *m_window.database;
        db.transaction([&] {
            db.insert(db.projects(), ProjectsCompanion::insert(QStringLiteral("p1"), QStringLiteral("Дача")));
            db.insert(db.labels(), LabelsCompanion::insert(QStringLiteral("l1"), QStringLiteral("Дом")));
            db.insert(db.labels(), LabelsCompanion::insert(QStringLiteral("l2"), QStringLiteral("Звонки")));
            for (int i = 0; i < kHeldTasks; ++i) {
                TasksCompanion task = TasksCompanion::insert(heldTaskId(i), QStringLiteral("Задача %1").arg(i));
                task.priority = qint64(1 + i % 4);
                task.sortOrder = qint64(i);
                if (i % 3 == 1)
                    task.projectId = QStringLiteral("p1");
                if (i % 5 == 0)
                    task.dueDate = QDateTime(m_now.date(), QTime(9, 0));
                db.insert(db.tasks(), task);
                if (i % 7 == 0)
                    db.insert(db.taskLabels(),
                              TaskLabelsCompanion::insert(QStringLiteral("tl-%1").arg(i), heldTaskId(i), QStringLiteral("l1")));
            }
        });
        m_worker = SyncDatabase::openWorker(m_dir.path(), powerSyncSchema(), m_window.sync->workerCommits());
    }

    KorvaneDatabase& db() { return *m_window.database; }

public:
    // The stored row of each task as the server would send it back, to edit.
    QHash<QString, QJsonObject> storedRows(const QStringList& ids)
    {
        QStringList pairs;
        for (const QString& column : powerSyncSchema().table(QStringLiteral("tasks"))->columnNames())
            pairs << QStringLiteral("'%1', %1").arg(column);
        QHash<QString, QJsonObject> rows;
        Statement query(m_window.sync->connection(),
                        QStringLiteral("SELECT id, json_object(%1) FROM tasks WHERE id IN (SELECT value FROM json_each(?1))")
                            .arg(pairs.join(QStringLiteral(", "))));
        query.bind(1, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact)));
        while (query.step())
            rows.insert(query.text(0), QJsonDocument::fromJson(query.text(1).toUtf8()).object());
        return rows;
    }

    // The task of the highest rowid: a new row takes its rowid once it is removed.
    QString lastStoredTask()
    {
        Statement query(m_window.sync->connection(), QStringLiteral("SELECT id FROM sync_data__tasks ORDER BY rowid DESC LIMIT 1"));
        return query.step() ? query.text(0) : QString();
    }

protected:
    // Applies the rows on the worker's connection, then lets the window hear of its commit.
    void applyDownload(const QList<DownloadedRow>& rows, DownloadWrite write = DownloadWrite::RowByRow)
    {
        if (write == DownloadWrite::FromRowQuery)
            applyFromRowQuery(rows);
        else
            m_worker->applyDownloadedRows(rows);
        m_window.connection->changeWatcher().poll();
        runEventsUntilIdle();
    }

    // The worker's commit reaches the window's rows and lists over several queued
    // steps: runs the window's events until none is left, however many turns that takes.
    static void runEventsUntilIdle()
    {
        QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
        QElapsedTimer waited;
        waited.start();
        while (dispatcher->processEvents(QEventLoop::AllEvents) && waited.elapsed() < kReadAgainWithinMs) {
        }
    }

    // As the sync client applies a checkpoint: in one transaction, each table's rows
    // from a query yielding their ids and data (NULL for a row deleted).
    void applyFromRowQuery(const QList<DownloadedRow>& rows)
    {
        QStringList tables;
        QHash<QString, QJsonArray> rowsOf;
        for (const DownloadedRow& row : rows) {
            if (!rowsOf.contains(row.table))
                tables << row.table;
            rowsOf[row.table].append(QJsonObject{{QStringLiteral("id"), row.id}, {QStringLiteral("data"), row.data ? QJsonValue(*row.data) : QJsonValue()}});
        }
        Transaction transaction(m_worker->connection());
        for (const QString& table : std::as_const(tables)) {
            m_worker->applyDownloadedRowsFrom(table,
                                              QStringLiteral("SELECT json_extract(value, '$.id') AS row_id, json_extract(value, '$.data') AS data"
                                                             " FROM json_each(?1)"),
                                              {QString::fromUtf8(QJsonDocument(rowsOf.value(table)).toJson(QJsonDocument::Compact))});
        }
        transaction.commit();
    }

    // Every stored task, in the open-task order, as a fresh read gives it.
    QList<TaskEntry> freshTasks()
    {
        QList<TaskEntry> tasks = db().select(db().tasks());
        std::sort(tasks.begin(), tasks.end(), [](const TaskEntry& a, const TaskEntry& b) { return TaskOrderKey::of(a) < TaskOrderKey::of(b); });
        return tasks;
    }

    QHash<QString, qint64> storedRowIds()
    {
        QHash<QString, qint64> rowIds;
        db().customSelect(QStringLiteral("SELECT id, rowid FROM sync_data__tasks"), {},
                          [&](const Statement& row) { rowIds.insert(row.text(0), row.integer(1)); });
        return rowIds;
    }

    // Each row held under the rowid it is stored at (a later write reaches it), with
    // the labels its stored links give it.
    void expectRowIdsAndLabelsAsStored(const TaskRowMirror& mirror)
    {
        QHash<QString, qint64> heldRowIds;
        for (const MirroredTask* row : mirror.ordered())
            heldRowIds.insert(row->id(), row->rowId);
        EXPECT_EQ(heldRowIds, storedRowIds());
        const QHash<QString, QStringList> labels = freshLabelIds();
        for (const MirroredTask* row : mirror.ordered()) {
            QStringList ids = mirror.labelIdsOf(row->id());
            ids.sort();
            ASSERT_EQ(ids, labels.value(row->id())) << row->id().toStdString();
            ASSERT_EQ(row->labels(), mirror.labelLinksOf(row->id())) << "the row carries its labels " << row->id().toStdString();
        }
    }

    QHash<QString, QStringList> freshLabelIds()
    {
        QHash<QString, QStringList> labels;
        db().customSelect(QStringLiteral("SELECT task_id, label_id FROM task_labels"), {},
                          [&](const Statement& row) { labels[row.text(0)].append(row.text(1)); });
        for (QStringList& ids : labels)
            ids.sort();
        return labels;
    }


    // The window hears of what another connection committed, as its change watcher's
    // timer would tell it.
    void hear()
    {
        m_window.connection->changeWatcher().poll();
        drainEvents();
    }

    KorvaneDatabase& elsewhere() { return *m_elsewhere.database; }

    // The rows read in the background with an inbox over them; then another program
    // retitles the task ("Оттуда") and the read of every row again it calls for waits
    // at `held`.
    void retitleElsewhereWhileTheRowsAreReadAgain(HeldRereads& held, int task, LiveTaskList& inbox)
    {
        const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
        mirror->loadInBackground(held.hook());
        inbox = db().taskDao().watchInbox();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isLoading() && inbox->value().hasData(); }, kReadAgainWithinMs));
        drainEvents();
        writeElsewhereUnlogged([task](KorvaneDatabase& other) {
            other.update(other.tasks(), TasksCompanion{.title = QStringLiteral("Оттуда")}, QStringLiteral("id = ?1"), {heldTaskId(task)});
        });
        hear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.oneIsWaiting(); }, kReadAgainWithinMs));
    }

    // Another program's write whose rows the file's row log cannot name: it empties
    // the log in the same transaction, so every row must be read again.
    void writeElsewhereUnlogged(const std::function<void(KorvaneDatabase&)>& write)
    {
        elsewhere().transaction([&] {
            write(elsewhere());
            elsewhere().customStatement(QStringLiteral("DELETE FROM sync_row_writes"));
        });
    }

    QStringList freshLabelled(const QString& labelId)
    {
        QSet<QString> linked;
        db().customSelect(QStringLiteral("SELECT task_id FROM task_labels WHERE label_id = ?1"), {labelId},
                          [&](const Statement& row) { linked.insert(row.text(0)); });
        QStringList ids;
        for (const TaskEntry& task : freshTasks()) {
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

    const QDateTime m_now = QDateTime(QDate(2026, 3, 29), QTime(12, 0));
    TempDatabaseDir m_dir;
    FileDatabase m_window;
    // Another program's connection to the same file.
    FileDatabase m_elsewhere{m_dir.path()};
    std::unique_ptr<SyncDatabase> m_worker;
};

struct DownloadCase
{
    const char* name;
    // The rows downloaded, given the stored rows of the tasks it touches.
    std::function<QList<DownloadedRow>(TaskRowDownloadTest&)> rows;
    // Every listed task keeps its place: each list learns the edits row by row.
    bool editsInPlace = false;
};

QStringList downloadedIds(int from, int count)
{
    QStringList ids;
    for (int i = from; i < from + count; ++i)
        ids << heldTaskId(i);
    return ids;
}

DownloadedRow taskRow(const QString& id, const QJsonObject& data)
{
    return {QStringLiteral("tasks"), id, data};
}

// The stored rows of `ids` as the server sends them back, each titled `prefix` and its id.
QList<DownloadedRow> retitledRows(TaskRowDownloadTest& test, const QStringList& ids, const QString& prefix)
{
    QList<DownloadedRow> rows;
    const auto stored = test.storedRows(ids);
    for (auto row = stored.cbegin(); row != stored.cend(); ++row) {
        QJsonObject data = row.value();
        data.insert(QStringLiteral("title"), QString(prefix + row.key()));
        rows.append(taskRow(row.key(), data));
    }
    return rows;
}

class TaskRowDownloadWriteTest : public TaskRowDownloadTest, public ::testing::WithParamInterface<DownloadWrite>
{
};

INSTANTIATE_TEST_SUITE_P(Written, TaskRowDownloadWriteTest, ::testing::Values(DownloadWrite::RowByRow, DownloadWrite::FromRowQuery),
                         [](const ::testing::TestParamInfo<DownloadWrite>& write) {
                             return write.param == DownloadWrite::RowByRow ? "RowByRow" : "FromRowQuery";
                         });

TEST_P(TaskRowDownloadWriteTest, ManyRowsFromTheWorkerAreTakenRowByRowAndEqualAFreshRead)
{
    const std::vector<DownloadCase> cases{
        {"every row retitled", [](TaskRowDownloadTest& test) {
             return retitledRows(test, downloadedIds(0, kDownloadedRows), QStringLiteral("С сервера "));
         }, true},
        {"new tasks, moves, completions and deletions", [](TaskRowDownloadTest& test) {
             QList<DownloadedRow> rows;
             // Each new row is a rowid more.
             const auto stored = test.storedRows(downloadedIds(3000, kDownloadedRows / 2));
             int i = 0;
             for (auto row = stored.cbegin(); row != stored.cend(); ++row, ++i) {
                 if (i % 10 == 0) {
                     rows.append({QStringLiteral("tasks"), row.key(), std::nullopt});
                     continue;
                 }
                 QJsonObject data = row.value();
                 data.insert(QStringLiteral("priority"), 1 + (i + 2) % 4);
                 data.insert(QStringLiteral("is_completed"), i % 9 == 0 ? 1 : 0);
                 if (i % 4 == 0)
                     data.insert(QStringLiteral("project_id"), QJsonValue());
                 rows.append(taskRow(row.key(), data));
                 QJsonObject added = data;
                 added.insert(QStringLiteral("id"), QStringLiteral("new-%1").arg(i));
                 added.insert(QStringLiteral("sort_order"), -i);
                 rows.append(taskRow(QStringLiteral("new-%1").arg(i), added));
             }
             return rows;
         }},
        {"the last stored task removed and a new one given its rowid, among retitled rows", [](TaskRowDownloadTest& test) {
             // Row by row the removal comes first, so the new row takes the freed rowid:
             // the task held there is another one.
             const QString last = test.lastStoredTask();
             QList<DownloadedRow> rows{{QStringLiteral("tasks"), last, std::nullopt}};
             QJsonObject added = test.storedRows({last}).value(last);
             added.insert(QStringLiteral("id"), QStringLiteral("in-its-place"));
             added.insert(QStringLiteral("title"), QStringLiteral("На освободившемся месте"));
             rows.append(taskRow(QStringLiteral("in-its-place"), added));
             return rows + retitledRows(test, downloadedIds(200, kDownloadedRows), QStringLiteral("Рядом с сервера "));
         }},
        {"label links added and taken away", [](TaskRowDownloadTest&) {
             QList<DownloadedRow> rows;
             for (int i = 0; i < kDownloadedRows; ++i) {
                 const QString task = heldTaskId(6000 + i);
                 QJsonObject link{{QStringLiteral("task_id"), task}, {QStringLiteral("label_id"), QStringLiteral("l2")}};
                 rows.append({QStringLiteral("task_labels"), QStringLiteral("dl-%1").arg(i), link});
                 if (i % 7 == 0)
                     rows.append({QStringLiteral("task_labels"), QStringLiteral("tl-%1").arg(i * 7), std::nullopt});
             }
             return rows;
         }},
        {"labelled tasks edited, completed, unlinked or deleted, and others linked as they are edited", [](TaskRowDownloadTest& test) {
             // The tasks the download before linked to the label.
             QList<DownloadedRow> rows;
             const auto stored = test.storedRows(downloadedIds(6000, kDownloadedRows));
             for (auto row = stored.cbegin(); row != stored.cend(); ++row) {
                 const int i = row.key().mid(1).toInt() - 6000;
                 // A task deleted while its link stays.
                 if (i % 11 == 0) {
                     rows.append({QStringLiteral("tasks"), row.key(), std::nullopt});
                     continue;
                 }
                 if (i % 3 != 0) {
                     QJsonObject data = row.value();
                     data.insert(QStringLiteral("title"), QString(QStringLiteral("Снова с сервера ") + row.key()));
                     data.insert(QStringLiteral("is_completed"), i % 13 == 0 ? 1 : 0);
                     rows.append(taskRow(row.key(), data));
                 }
                 // Its link taken away, whether its row changed or not.
                 if (i % 5 == 0)
                     rows.append({QStringLiteral("task_labels"), QStringLiteral("dl-%1").arg(i), std::nullopt});
             }
             const auto unlabelled = test.storedRows(downloadedIds(100, 50));
             for (auto row = unlabelled.cbegin(); row != unlabelled.cend(); ++row) {
                 QJsonObject data = row.value();
                 data.insert(QStringLiteral("title"), QString(QStringLiteral("Теперь со звонком ") + row.key()));
                 rows.append(taskRow(row.key(), data));
                 QJsonObject link{{QStringLiteral("task_id"), row.key()}, {QStringLiteral("label_id"), QStringLiteral("l2")}};
                 rows.append({QStringLiteral("task_labels"), QStringLiteral("dl2-") + row.key(), link});
             }
             return rows;
         }},
    };
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
    const LiveTaskList inbox = db().taskDao().watchInbox();
    const LiveTaskList today = db().taskDao().watchToday(m_now);
    const LiveTaskList project = db().taskDao().watchProject(QStringLiteral("p1"));
    const LiveTaskList labelled = db().taskDao().watchByLabel(QStringLiteral("l2"));
    drainEvents();
    const std::vector<std::pair<const char*, LiveTaskList>> lists{
        {"inbox", inbox}, {"today", today}, {"project", project}, {"label", labelled}};
    for (const DownloadCase& download : cases) {
        SCOPED_TRACE(download.name);
        const qint64 replaced = mirror->rowsReplaced();
        std::vector<QList<TaskEntry>> before;
        for (const auto& [name, list] : lists)
            before.push_back(list->value().value());

        applyDownload(download.rows(*this), GetParam());

        EXPECT_EQ(mirror->rowsReplaced(), replaced) << "the rows are read by rowid, not all again";
        QList<TaskEntry> held;
        for (const MirroredTask* row : mirror->ordered())
            held.append(row->entry());
        EXPECT_EQ(held, freshTasks());
        expectProjectRowsFollowTheOrder(*mirror, download.name);
        expectRowIdsAndLabelsAsStored(*mirror);
        const QHash<QString, QStringList> labels = freshLabelIds();
        EXPECT_EQ(inbox->value().value(), db().taskDao().selectFiltered(TaskFilter::inbox()));
        EXPECT_EQ(today->value().value(), db().taskDao().selectFiltered(TaskFilter::today(m_now)));
        EXPECT_EQ(project->value().value(), db().taskDao().projectTasks(QStringLiteral("p1")));
        QStringList labelledIds;
        for (const TaskEntry& task : labelled->value().value())
            labelledIds << task.id;
        QStringList expectedLabelled;
        for (const TaskEntry& task : freshTasks()) {
            if (!task.deletedAt && !task.isArchived && !task.isCompleted && labels.value(task.id).contains(QStringLiteral("l2")))
                expectedLabelled << task.id;
        }
        EXPECT_EQ(labelledIds, expectedLabelled);
        if (!download.editsInPlace)
            continue;
        for (size_t i = 0; i < lists.size(); ++i) {
            SCOPED_TRACE(lists[i].first);
            if (before[i] == lists[i].second->value().value())
                continue;
            const auto* source = dynamic_cast<const TaskListChangeSource*>(lists[i].second.get());
            ASSERT_NE(source, nullptr);
            ASSERT_FALSE(source->lastChange().everything) << "the edited rows, not the whole list";
            QList<TaskEntry> replayed = before[i];
            for (const TaskListRowChange& step : source->lastChange().rows)
                applyRowChange(replayed, step);
            EXPECT_EQ(replayed, lists[i].second->value().value());
        }
    }
}

// Where the read of every row again waits while the window writes: before it reads
// (it reads the window's writes too), or once it has read, before it compares (what
// it read misses the window's writes and the second write from elsewhere).
enum class RereadHeld { BeforeReading, BeforeComparing };

class TaskRowRereadTest : public TaskRowDownloadTest, public ::testing::WithParamInterface<RereadHeld>
{
};

INSTANTIATE_TEST_SUITE_P(HeldAt, TaskRowRereadTest, ::testing::Values(RereadHeld::BeforeReading, RereadHeld::BeforeComparing),
                         [](const ::testing::TestParamInfo<RereadHeld>& held) {
                             return held.param == RereadHeld::BeforeReading ? "BeforeReading" : "BeforeComparing";
                         });

TEST_P(TaskRowRereadTest, AWriteFromElsewhereIsReadOffTheWindowsThreadAndWritesHereMeanwhileAreKept)
{
    HeldRereads held(GetParam() == RereadHeld::BeforeReading);
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
    if (GetParam() == RereadHeld::BeforeReading)
        mirror->loadInBackground(held.hook());
    else
        mirror->loadInBackground({}, held.hook());
    const LiveTaskList inbox = db().taskDao().watchInbox();
    const LiveTaskList today = db().taskDao().watchToday(m_now);
    const LiveTaskList project = db().taskDao().watchProject(QStringLiteral("p1"));
    const LiveTaskList labelled = db().taskDao().watchByLabel(QStringLiteral("l1"));
    const std::vector<std::pair<const char*, LiveTaskList>> lists{
        {"inbox", inbox}, {"today", today}, {"project", project}, {"label", labelled}};
    const auto letGoAtTheEnd = qScopeGuard([&held] { held.letGo(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isLoading() && inbox->value().hasData(); }, kReadAgainWithinMs));
    // The lists take over from their first answers.
    drainEvents();
    drainEvents();
    const qint64 replaced = mirror->rowsReplaced();
    const MirroredTask* untouched = mirror->find(heldTaskId(100));
    // Every change a list says from here on: none may be the whole list again.
    std::vector<QMetaObject::Connection> watching;
    int wholeLists = 0;
    for (const auto& [name, list] : lists) {
        watching.push_back(QObject::connect(list.get(), &LiveQueryBase::changed, [&wholeLists, list = list.get()] {
            if (dynamic_cast<const TaskListChangeSource*>(list)->lastChange().everything)
                ++wholeLists;
        }));
    }

    // Another program retitles, completes, deletes, moves, adds and relabels tasks.
    writeElsewhereUnlogged([&](KorvaneDatabase& other) {
        other.update(other.tasks(), TasksCompanion{.title = QStringLiteral("Оттуда")}, QStringLiteral("id = ?1"), {heldTaskId(5)});
        other.update(other.tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {heldTaskId(10)});
        other.deleteWhere(other.tasks(), QStringLiteral("id = ?1"), {heldTaskId(15)});
        other.update(other.tasks(), TasksCompanion{.projectId = QStringLiteral("p1")}, QStringLiteral("id = ?1"), {heldTaskId(20)});
        other.update(other.tasks(), TasksCompanion{.sortOrder = qint64(-5)}, QStringLiteral("id = ?1"), {heldTaskId(25)});
        other.insert(other.tasks(), TasksCompanion::insert(QStringLiteral("from-elsewhere"), QStringLiteral("Новая оттуда")));
        other.deleteWhere(other.taskLabels(), QStringLiteral("id = ?1"), {QStringLiteral("tl-0")});
        other.insert(other.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-x"), heldTaskId(30), QStringLiteral("l1")));
    });
    hear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.oneIsWaiting(); }, kReadAgainWithinMs));
    EXPECT_TRUE(mirror->isRereading());

    // Meanwhile this window writes, some of it to the same tasks and links, deleting
    // a task moved elsewhere and a link added there; each write shows at once.
    retitleHere(heldTaskId(40), QStringLiteral("Отсюда"));
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("from-here"), QStringLiteral("Новая отсюда")));
    retitleHere(heldTaskId(5), QStringLiteral("Отсюда поверх"));
    db().update(db().tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {heldTaskId(45)});
    db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {heldTaskId(20)});
    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-y"), heldTaskId(50), QStringLiteral("l1")));
    db().deleteWhere(db().taskLabels(), QStringLiteral("id IN ('tl-14', 'tl-x')"));
    drainEvents();
    EXPECT_TRUE(idsIn(inbox->value().value()).contains(QStringLiteral("from-here")));
    EXPECT_FALSE(idsIn(inbox->value().value()).contains(heldTaskId(45)));
    EXPECT_TRUE(idsIn(labelled->value().value()).contains(heldTaskId(50)));
    EXPECT_FALSE(idsIn(labelled->value().value()).contains(heldTaskId(14)));
    EXPECT_EQ(mirror->find(heldTaskId(20)), nullptr);
    // And another program writes again before the first read again is in.
    writeElsewhereUnlogged([](KorvaneDatabase& other) {
        other.update(other.tasks(), TasksCompanion{.title = QStringLiteral("Оттуда снова")}, QStringLiteral("id = ?1"), {heldTaskId(55)});
    });
    hear();

    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isRereading(); }, kReadAgainWithinMs));
    drainEvents();

    if (GetParam() == RereadHeld::BeforeComparing)
        EXPECT_GE(held.rereads(), 2) << "the second write from elsewhere is read again after the first read again";
    else
        EXPECT_EQ(held.rereads(), 1) << "the first read again began after the second write: the row log names nothing left";
    EXPECT_EQ(mirror->rowsReplaced(), replaced) << "rows that did not change are the ones held";
    EXPECT_EQ(mirror->find(heldTaskId(100)), untouched) << "a row that did not change stays where it was";
    QList<TaskEntry> rows;
    for (const MirroredTask* row : mirror->ordered())
        rows.append(row->entry());
    EXPECT_EQ(rows, freshTasks());
    expectProjectRowsFollowTheOrder(*mirror, "read again");
    const QHash<QString, QStringList> labels = freshLabelIds();
    for (const TaskEntry& task : rows) {
        QStringList ids = mirror->labelIdsOf(task.id);
        ids.sort();
        ASSERT_EQ(ids, labels.value(task.id)) << task.id.toStdString();
        ASSERT_EQ(mirror->find(task.id)->labels(), mirror->labelLinksOf(task.id)) << "the row carries its labels";
    }
    EXPECT_EQ(inbox->value().value(), db().taskDao().selectFiltered(TaskFilter::inbox()));
    EXPECT_EQ(today->value().value(), db().taskDao().selectFiltered(TaskFilter::today(m_now)));
    EXPECT_EQ(project->value().value(), db().taskDao().projectTasks(QStringLiteral("p1")));
    EXPECT_EQ(idsIn(labelled->value().value()), freshLabelled(QStringLiteral("l1")));
    EXPECT_EQ(wholeLists, 0) << "the lists learn the changed tasks, not every row again";
    for (const QMetaObject::Connection& connection : watching)
        QObject::disconnect(connection);
}

// Until the read again is in, a look-up of tasks by id answers from the file, not from
// rows that may miss what was written elsewhere.
TEST_F(TaskRowDownloadTest, TasksLookedUpWhileTheRowsAreReadAgainAreTheStoredOnes)
{
    HeldRereads held;
    const auto letGoAtTheEnd = qScopeGuard([&held] { held.letGo(); });
    LiveTaskList inbox;
    ASSERT_NO_FATAL_FAILURE(retitleElsewhereWhileTheRowsAreReadAgain(held, 7, inbox));
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();

    const QList<TaskEntry> found = db().taskDao().findByIds({heldTaskId(7)});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().title, QStringLiteral("Оттуда"));
    EXPECT_EQ(db().taskDao().openTaskIds().size(), kHeldTasks);
    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isRereading(); }, kReadAgainWithinMs));
}

// A look-up may take a read again in before the window's event loop hears it is in:
// a list that answered meanwhile from the rows held before still comes to the rows read.
TEST_F(TaskRowDownloadTest, AListShownWhileTheRowsWereReadAgainFollowsThemWhenALookUpTakesThemIn)
{
    HeldRereads held;
    const auto letGoAtTheEnd = qScopeGuard([&held] { held.letGo(); });
    LiveTaskList inbox;
    ASSERT_NO_FATAL_FAILURE(retitleElsewhereWhileTheRowsAreReadAgain(held, 5, inbox));
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
    drainEvents();
    const auto titleShown = [&] {
        for (const TaskEntry& task : inbox->value().value()) {
            if (task.id == heldTaskId(5))
                return task.title;
        }
        return QString();
    };
    ASSERT_EQ(titleShown(), QStringLiteral("Задача 5")) << "the list answers from the rows held while they are read again";

    held.letGo();
    // The event loop does not turn here: the read's notice is still queued when the
    // look-up takes the read in.
    const QDeadlineTimer deadline(kReadAgainWithinMs);
    while (mirror->isRereading() && !deadline.hasExpired())
        db().taskDao().findByIds({heldTaskId(5)});
    ASSERT_FALSE(mirror->isRereading());
    drainEvents();
    EXPECT_EQ(titleShown(), QStringLiteral("Оттуда"));
    EXPECT_EQ(inbox->value().value(), db().taskDao().selectFiltered(TaskFilter::inbox()));
}

// A write of another program, with what the window wrote before it.
struct ElsewhereWriteCase
{
    const char* name;
    std::function<void(KorvaneDatabase& here, KorvaneDatabase& other)> write;
    // The file's row log names its rows: no read of every row again.
    bool namedByRowLog = true;
};

TEST_F(TaskRowDownloadTest, WritesFromElsewhereReachTheRowsByTheRowsTheFileLogNames)
{
    const auto byId = [](KorvaneDatabase& db, const TasksCompanion& change, int task) {
        db.update(db.tasks(), change, QStringLiteral("id = ?1"), {heldTaskId(task)});
    };
    const std::vector<ElsewhereWriteCase> cases{
        {"a task retitled",
         [&](KorvaneDatabase&, KorvaneDatabase& other) { byId(other, TasksCompanion{.title = QStringLiteral("Оттуда")}, 5); }},
        {"a task added",
         [](KorvaneDatabase&, KorvaneDatabase& other) {
             other.insert(other.tasks(), TasksCompanion::insert(QStringLiteral("from-elsewhere"), QStringLiteral("Новая оттуда")));
         }},
        {"a task deleted",
         [](KorvaneDatabase&, KorvaneDatabase& other) { other.deleteWhere(other.tasks(), QStringLiteral("id = ?1"), {heldTaskId(15)}); }},
        {"tasks completed, moved to a project and to the top",
         [&](KorvaneDatabase&, KorvaneDatabase& other) {
             other.transaction([&] {
                 byId(other, TasksCompanion{.isCompleted = true}, 10);
                 byId(other, TasksCompanion{.projectId = QStringLiteral("p1")}, 20);
                 byId(other, TasksCompanion{.sortOrder = qint64(-5)}, 25);
             });
         }},
        {"links added and taken away",
         [](KorvaneDatabase&, KorvaneDatabase& other) {
             other.transaction([&] {
                 other.deleteWhere(other.taskLabels(), QStringLiteral("id = ?1"), {QStringLiteral("tl-21")});
                 other.insert(other.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-x"), heldTaskId(30), QStringLiteral("l1")));
             });
         }},
        {"a task and a link stored again under new rowids, then retitled",
         [](KorvaneDatabase&, KorvaneDatabase& other) {
             other.transaction([&] {
                 other.customStatement(QStringLiteral("INSERT OR REPLACE INTO sync_data__tasks SELECT * FROM sync_data__tasks WHERE id = ?1"),
                                       {heldTaskId(35)});
                 other.customStatement(QStringLiteral("UPDATE sync_data__tasks SET title = 'Заменена' WHERE id = ?1"), {heldTaskId(35)});
                 other.customStatement(
                     QStringLiteral("INSERT OR REPLACE INTO sync_data__task_labels SELECT * FROM sync_data__task_labels WHERE id = 'tl-42'"));
             });
         }},
        {"this window's writes, then one from elsewhere to the same task",
         [&](KorvaneDatabase& here, KorvaneDatabase& other) {
             byId(here, TasksCompanion{.title = QStringLiteral("Отсюда")}, 40);
             here.insert(here.tasks(), TasksCompanion::insert(QStringLiteral("from-here"), QStringLiteral("Новая отсюда")));
             byId(other, TasksCompanion{.priority = qint64(4)}, 40);
         }},
        {"more rows than the window reads itself",
         [](KorvaneDatabase&, KorvaneDatabase& other) {
             other.customStatement(QStringLiteral("UPDATE tasks SET priority = 1 + priority % 4 WHERE sort_order BETWEEN 1000 AND 1999"));
         },
         false},
        {"the row log emptied",
         [&](KorvaneDatabase&, KorvaneDatabase& other) {
             other.transaction([&] {
                 byId(other, TasksCompanion{.title = QStringLiteral("Без следа")}, 45);
                 other.customStatement(QStringLiteral("DELETE FROM sync_row_writes"));
             });
         },
         false},
        {"after that, a task retitled",
         [&](KorvaneDatabase&, KorvaneDatabase& other) { byId(other, TasksCompanion{.title = QStringLiteral("Снова оттуда")}, 50); }},
    };
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
    std::atomic<int> reads{0};
    mirror->loadInBackground([&reads] { ++reads; });
    const LiveTaskList inbox = db().taskDao().watchInbox();
    const LiveTaskList today = db().taskDao().watchToday(m_now);
    const LiveTaskList project = db().taskDao().watchProject(QStringLiteral("p1"));
    const LiveTaskList labelled = db().taskDao().watchByLabel(QStringLiteral("l1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mirror->isLoading() && inbox->value().hasData(); }, kReadAgainWithinMs));
    drainEvents();

    for (const ElsewhereWriteCase& write : cases) {
        SCOPED_TRACE(write.name);
        const int readsBefore = reads;
        write.write(db(), elsewhere());
        // A poll may pass while a commit is still settling: the window hears until
        // its rows hold the write.
        const auto heldRows = [&] {
            QList<TaskEntry> rows;
            for (const MirroredTask* row : mirror->ordered())
                rows.append(row->entry());
            return rows;
        };
        const QList<TaskEntry> stored = freshTasks();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            hear();
            return !mirror->isRereading() && heldRows() == stored;
        }, kReadAgainWithinMs));
        drainEvents();

        EXPECT_EQ(reads - readsBefore, write.namedByRowLog ? 0 : 1) << "every row read again only when the log cannot tell";
        expectRowIdsAndLabelsAsStored(*mirror);
        expectProjectRowsFollowTheOrder(*mirror, write.name);
        EXPECT_EQ(inbox->value().value(), db().taskDao().selectFiltered(TaskFilter::inbox()));
        EXPECT_EQ(today->value().value(), db().taskDao().selectFiltered(TaskFilter::today(m_now)));
        EXPECT_EQ(project->value().value(), db().taskDao().projectTasks(QStringLiteral("p1")));
        EXPECT_EQ(idsIn(labelled->value().value()), freshLabelled(QStringLiteral("l1")));
    }
}

// A write to a downloaded task made after the worker read its rows back, before the
// window takes them in: it is newer than the row handed over and wins.
struct WriteAfterReadBackCase
{
    const char* name;
    std::function<void()> write;
    // The window's rows hold the write as soon as they take in the download; else
    // once the window hears of it or reads every row again (a row stored again under
    // a new rowid names no deletion of the old one).
    bool heldAtOnce = true;
    // Made before the window takes in the worker's commit at all, and taken in by the
    // rows at once: they hold the task at its new rowid when the rows read back come.
    bool beforeTheCommitIsTakenIn = false;
};

TEST_F(TaskRowDownloadTest, RowsTheWorkerReadBackGiveWayToLaterWrites)
{
    const QString task = heldTaskId(3);
    const auto retitle = [task](KorvaneDatabase& db, const QString& title) {
        db.update(db.tasks(), TasksCompanion{.title = title}, QStringLiteral("id = ?1"), {task});
    };
    const auto storeAgain = [task](KorvaneDatabase& db) {
        db.transaction([&] {
            db.customStatement(QStringLiteral("INSERT OR REPLACE INTO sync_data__tasks SELECT * FROM sync_data__tasks WHERE id = ?1"), {task});
            db.customStatement(QStringLiteral("UPDATE sync_data__tasks SET title = 'Заменена' WHERE id = ?1"), {task});
        });
    };
    const std::vector<WriteAfterReadBackCase> cases{
        {"another program retitles it", [&] { retitle(elsewhere(), QStringLiteral("Оттуда")); }},
        {"this window retitles it", [&] { retitle(db(), QStringLiteral("Отсюда")); }},
        {"this window stores it again under a new rowid", [&] { storeAgain(db()); }},
        // The old rowid read here names no row nor any task held: every row is read again.
        {"this window stores it again under a new rowid before it takes in the download", [&] { storeAgain(db()); }, false, true},
        {"another program stores it again under a new rowid", [&] { storeAgain(elsewhere()); }, false},
        {"another program retitles it and empties the row log, and every row is read again",
         [&] { writeElsewhereUnlogged([&](KorvaneDatabase& other) { retitle(other, QStringLiteral("Без следа")); }); }},
    };
    const std::shared_ptr<TaskRowMirror> mirror = db().taskDao().rowMirror();
    const LiveTaskList inbox = db().taskDao().watchInbox();
    drainEvents();
    const auto heldRows = [&] {
        QList<TaskEntry> rows;
        for (const MirroredTask* row : mirror->ordered())
            rows.append(row->entry());
        return rows;
    };
    int round = 0;
    for (const WriteAfterReadBackCase& write : cases) {
        SCOPED_TRACE(write.name);
        QList<DownloadedRow> rows;
        const auto stored = storedRows(downloadedIds(0, 50));
        for (auto row = stored.cbegin(); row != stored.cend(); ++row) {
            QJsonObject data = row.value();
            data.insert(QStringLiteral("title"), QStringLiteral("С сервера %1").arg(++round));
            rows.append(taskRow(row.key(), data));
        }
        // The window's sync layer reports the worker's commit once the rows read back
        // are in, and the rows take them in on a later turn: the write comes between.
        bool written = false;
        const QMetaObject::Connection writing = QObject::connect(m_window.sync.get(), &SyncDatabase::tablesUpdated, [&] {
            if (write.beforeTheCommitIsTakenIn || std::exchange(written, true))
                return;
            write.write();
        });
        // As the window's sync layer has it told, with the write first.
        SyncDatabase* window = m_window.sync.get();
        const auto takeIn = [window] { QMetaObject::invokeMethod(window, &SyncDatabase::absorbWorkerCommits, Qt::QueuedConnection); };
        if (write.beforeTheCommitIsTakenIn) {
            window->workerCommits()->setOnPosted([&] {
                if (!std::exchange(written, true)) {
                    write.write();
                    mirror->catchUp();
                }
                takeIn();
            });
        }
        applyFromRowQuery(rows);
        runEventsUntilIdle();
        QObject::disconnect(writing);
        window->workerCommits()->setOnPosted(takeIn);
        ASSERT_TRUE(written);

        const QList<TaskEntry> fresh = freshTasks();
        if (write.heldAtOnce) {
            ASSERT_NE(mirror->find(task), nullptr);
            const auto stored = std::find_if(fresh.cbegin(), fresh.cend(), [&](const TaskEntry& row) { return row.id == task; });
            ASSERT_NE(stored, fresh.cend());
            EXPECT_EQ(mirror->find(task)->entry().title, stored->title) << "before the window hears of other programs' writes";
            EXPECT_TRUE(heldRows() == fresh);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] {
            hear();
            return !mirror->isRereading() && heldRows() == fresh;
        }, kReadAgainWithinMs));
        expectRowIdsAndLabelsAsStored(*mirror);
        expectProjectRowsFollowTheOrder(*mirror, write.name);
        EXPECT_EQ(inbox->value().value(), db().taskDao().selectFiltered(TaskFilter::inbox()));
    }
}

} // namespace
} // namespace korvane::test
