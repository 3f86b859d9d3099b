// The task lists kept from the in-memory copy of the rows must always equal the
// same list read afresh, whatever writes come in between: random writes of every
// kind (local edits, sync downloads with replaced rows, rows removed outright,
// label links, rolled-back transactions, writes of another connection).
#include "database/daos/incremental_task_list.h"
#include "database/daos/mirrored_first_rows.h"
#include "database/daos/mirrored_task_label_names.h"
#include "database/daos/mirrored_task_map.h"
#include "database/daos/task_row_mirror.h"
#include "database/database_providers.h"
#include "database/sqlite/sql_identifier.h"
#include "database/sqlite/statement.h"
#include "database/sync/table_change_watcher.h"
#include "database/uuid.h"
#include "features/labels/application/label_providers.h"
#include "features/tasks/application/task_list_value.h"
#include "parallel_connections.h"
#include "project_rows_check.h"
#include "shared/providers/live_value.h"
#include "shared/providers/provider_scope.h"
#include "support/task_rows_read_again.h"
#include "support/temp_database.h"
#include "task_dao_test_support.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>

namespace korvane::test {
namespace {

const QString kOrder = QStringLiteral(" ORDER BY priority ASC, due_date ASC, sort_order ASC, created_at DESC, id ASC");

struct ListCase
{
    const char* name;
    std::function<LiveTaskList(TaskDao&, const QDateTime& now)> open;
    // The same list read in full: WHERE clause and its arguments.
    std::function<QList<TaskEntry>(KorvaneDatabase&, const QDateTime& now)> read;
};

qint64 dayStart(const QDateTime& now)
{
    return now.date().startOfDay().toMSecsSinceEpoch();
}

qint64 dayEnd(const QDateTime& now)
{
    return now.date().addDays(1).startOfDay().toMSecsSinceEpoch();
}

QList<TaskEntry> tasksWhere(KorvaneDatabase& db, const QString& where, const QList<SqlValue>& arguments = {})
{
    return db.select(db.tasks(), QStringLiteral("WHERE ") + where + kOrder, arguments);
}

const QString kOpen = QStringLiteral("is_completed = 0 AND deleted_at IS NULL AND is_archived = 0");
const QString kVisible = QStringLiteral("deleted_at IS NULL AND is_archived = 0");

std::vector<ListCase> listCases()
{
    return {
        {"inbox", [](TaskDao& dao, const QDateTime&) { return dao.watchInbox(); },
         [](KorvaneDatabase& db, const QDateTime&) { return tasksWhere(db, kOpen + QStringLiteral(" AND project_id IS NULL")); }},
        {"inbox with completed", [](TaskDao& dao, const QDateTime&) { return dao.watchInbox(true); },
         [](KorvaneDatabase& db, const QDateTime&) { return tasksWhere(db, kVisible + QStringLiteral(" AND project_id IS NULL")); }},
        {"project", [](TaskDao& dao, const QDateTime&) { return dao.watchProject(QStringLiteral("p1")); },
         [](KorvaneDatabase& db, const QDateTime&) { return tasksWhere(db, kOpen + QStringLiteral(" AND project_id = 'p1'")); }},
        {"project with completed", [](TaskDao& dao, const QDateTime&) { return dao.watchProject(QStringLiteral("p2"), true); },
         [](KorvaneDatabase& db, const QDateTime&) { return tasksWhere(db, kVisible + QStringLiteral(" AND project_id = 'p2'")); }},
        {"all open", [](TaskDao& dao, const QDateTime&) { return dao.watchAllOpen(); },
         [](KorvaneDatabase& db, const QDateTime&) { return tasksWhere(db, kOpen); }},
        {"all visible", [](TaskDao& dao, const QDateTime&) { return dao.watchAllVisible(); },
         [](KorvaneDatabase& db, const QDateTime&) { return tasksWhere(db, kVisible); }},
        {"today", [](TaskDao& dao, const QDateTime& now) { return dao.watchToday(now); },
         [](KorvaneDatabase& db, const QDateTime& now) {
             return tasksWhere(db, kOpen + QStringLiteral(" AND due_date >= ?1 AND due_date < ?2"), {dayStart(now), dayEnd(now)});
         }},
        {"today with deadlines", [](TaskDao& dao, const QDateTime& now) { return dao.watchToday(now, true); },
         [](KorvaneDatabase& db, const QDateTime& now) {
             return tasksWhere(db, kOpen + QStringLiteral(" AND ((due_date >= ?1 AND due_date < ?2) OR (deadline >= ?1 AND deadline < ?2"
                                                          " AND (due_date IS NULL OR due_date >= ?2)))"),
                               {dayStart(now), dayEnd(now)});
         }},
        {"overdue", [](TaskDao& dao, const QDateTime& now) { return dao.watchOverdue(now); },
         [](KorvaneDatabase& db, const QDateTime& now) { return tasksWhere(db, kOpen + QStringLiteral(" AND due_date < ?1"), {dayStart(now)}); }},
        {"overdue with deadlines", [](TaskDao& dao, const QDateTime& now) { return dao.watchOverdue(now, true); },
         [](KorvaneDatabase& db, const QDateTime& now) {
             return tasksWhere(db, kOpen + QStringLiteral(" AND (due_date < ?1 OR (deadline < ?1 AND (due_date IS NULL OR due_date >= ?2)))"),
                               {dayStart(now), dayEnd(now)});
         }},
        {"upcoming", [](TaskDao& dao, const QDateTime& now) { return dao.watchUpcoming(now); },
         [](KorvaneDatabase& db, const QDateTime& now) { return tasksWhere(db, kOpen + QStringLiteral(" AND due_date >= ?1"), {dayStart(now)}); }},
        {"assigned", [](TaskDao& dao, const QDateTime&) { return dao.watchAssignedTo(QStringLiteral("u1")); },
         [](KorvaneDatabase& db, const QDateTime&) { return tasksWhere(db, kOpen + QStringLiteral(" AND assignee_user_id = 'u1'")); }},
        {"label", [](TaskDao& dao, const QDateTime&) { return dao.watchByLabel(QStringLiteral("l1")); },
         [](KorvaneDatabase& db, const QDateTime&) {
             QList<TaskEntry> rows;
             const TasksTable& tasks = db.tasks();
             db.customSelect(QStringLiteral("SELECT %1 FROM tasks JOIN task_labels ON task_labels.task_id = tasks.id WHERE "
                                            "tasks.is_completed = 0 AND tasks.deleted_at IS NULL AND tasks.is_archived = 0 AND "
                                            "task_labels.label_id = 'l1' ORDER BY tasks.priority, tasks.due_date, tasks.sort_order,"
                                            " tasks.created_at DESC, tasks.id")
                                 .arg(tasks.selectList()),
                             {}, [&](const Statement& statement) { rows.append(tasks.readRow(statement)); });
             return rows;
         }},
    };
}

// A filter of the lists, as a count and as the query that answers at start-up,
// next to the same tasks read in full.
struct FilterCase
{
    const char* name;
    std::function<TaskFilter(const QDateTime& now)> filter;
    std::function<QList<TaskEntry>(KorvaneDatabase&, const QDateTime& now)> read;
};

QList<TaskEntry> unassignedOrAssignedTo(const QList<TaskEntry>& tasks, const QString& userId)
{
    QList<TaskEntry> kept;
    for (const TaskEntry& task : tasks) {
        if (!task.assigneeUserId || *task.assigneeUserId == userId)
            kept << task;
    }
    return kept;
}

// Today's and the overdue tasks, each with their deadlines, in one list.
QList<TaskEntry> todayScreenTasks(KorvaneDatabase& db, const QDateTime& now)
{
    return tasksWhere(db,
                      kOpen + QStringLiteral(" AND (((due_date >= ?1 AND due_date < ?2) OR (deadline >= ?1 AND deadline < ?2"
                                             " AND (due_date IS NULL OR due_date >= ?2)))"
                                             " OR (due_date < ?1 OR (deadline < ?1 AND (due_date IS NULL OR due_date >= ?2))))"),
                      {dayStart(now), dayEnd(now)});
}

std::vector<FilterCase> filterCases()
{
    const auto read = [](const char* name) {
        for (const ListCase& list : listCases()) {
            if (QLatin1String(list.name) == QLatin1String(name))
                return list.read;
        }
        throw std::logic_error("no such list");
    };
    return {
        {"inbox", [](const QDateTime&) { return TaskFilter::inbox(); }, read("inbox")},
        {"inbox with completed", [](const QDateTime&) { return TaskFilter::inbox(true); }, read("inbox with completed")},
        {"today", [](const QDateTime& now) { return TaskFilter::today(now); }, read("today")},
        {"today with deadlines", [](const QDateTime& now) { return TaskFilter::today(now, true); }, read("today with deadlines")},
        {"overdue", [](const QDateTime& now) { return TaskFilter::overdue(now); }, read("overdue")},
        {"overdue with deadlines", [](const QDateTime& now) { return TaskFilter::overdue(now, true); },
         read("overdue with deadlines")},
        {"today and overdue, as the Today screen", [](const QDateTime& now) { return TaskFilter::todayAndOverdue(now); },
         todayScreenTasks},
        {"today and overdue kept for u0",
         [](const QDateTime& now) { return TaskFilter::todayAndOverdue(now).keepingOnlyAssignedTo(QStringLiteral("u0")); },
         [](KorvaneDatabase& db, const QDateTime& now) { return unassignedOrAssignedTo(todayScreenTasks(db, now), QStringLiteral("u0")); }},
        {"upcoming", [](const QDateTime& now) { return TaskFilter::upcoming(now); }, read("upcoming")},
        {"assigned", [](const QDateTime&) { return TaskFilter::assignedTo(QStringLiteral("u1")); }, read("assigned")},
        {"upcoming kept for u0", [](const QDateTime& now) { return TaskFilter::upcoming(now).keepingOnlyAssignedTo(QStringLiteral("u0")); },
         [read](KorvaneDatabase& db, const QDateTime& now) { return unassignedOrAssignedTo(read("upcoming")(db, now), QStringLiteral("u0")); }},
    };
}

// Random writes over a small set of ids, so that rows are edited, removed and
// brought back again and again.
class RandomWriter
{
public:
    RandomWriter(KorvaneDatabase& db, SyncDatabase& sync, const QDateTime& now, quint32 seed)
        : m_db(db)
        , m_sync(sync)
        , m_now(now)
        , m_random(seed)
    {
    }

    void step()
    {
        switch (m_random.bounded(10)) {
        case 0:
        case 1:
        case 2:
            editTask();
            break;
        case 3:
            insertTask();
            break;
        case 4:
            removeOutright();
            break;
        case 5:
            downloadTask();
            break;
        case 6:
            linkLabel();
            break;
        case 7:
            unlinkLabel();
            break;
        case 8:
            severalInOneTransaction();
            break;
        default:
            rolledBack();
            break;
        }
    }

    void insertTask()
    {
        TasksCompanion task = TasksCompanion::insert(taskId(), QStringLiteral("Задача"));
        randomise(task);
        m_db.insert(m_db.tasks(), task, InsertMode::InsertOrReplace);
    }

    // A write that can share its commit with others (never rolls one back).
    void writeInCommit()
    {
        switch (m_random.bounded(4)) {
        case 0:
            editTask();
            break;
        case 1:
            insertTask();
            break;
        case 2:
            linkLabel();
            break;
        default:
            unlinkLabel();
            break;
        }
    }

private:
    QString taskId() { return QStringLiteral("t%1").arg(m_random.bounded(40)); }
    QString labelId() { return QStringLiteral("l%1").arg(m_random.bounded(3)); }

    std::optional<QDateTime> someTime()
    {
        if (m_random.bounded(4) == 0)
            return std::nullopt;
        // Around today, with times at the day's edges.
        const int minutes[] = {0, 1, 9 * 60, 23 * 60 + 59};
        return QDateTime(m_now.date().addDays(m_random.bounded(-3, 4)), QTime(0, 0)).addSecs(60 * minutes[m_random.bounded(4)]);
    }

    Value<QDateTime> someValue()
    {
        const std::optional<QDateTime> time = someTime();
        return time ? Value<QDateTime>(*time) : Value<QDateTime>::null();
    }

    void randomise(TasksCompanion& task)
    {
        task.priority = qint64(1 + m_random.bounded(4));
        task.sortOrder = qint64(m_random.bounded(3));
        task.dueDate = someValue();
        task.deadline = someValue();
        task.createdAt = QDateTime(m_now.date(), QTime(m_random.bounded(3), 0));
        task.projectId = m_random.bounded(3) == 0 ? Value<QString>::null() : Value<QString>(QStringLiteral("p%1").arg(m_random.bounded(3)));
        task.assigneeUserId = m_random.bounded(2) == 0 ? Value<QString>::null() : Value<QString>(QStringLiteral("u%1").arg(m_random.bounded(2)));
        task.isCompleted = m_random.bounded(4) == 0;
        task.isArchived = m_random.bounded(8) == 0;
        task.deletedAt = m_random.bounded(8) == 0 ? Value<QDateTime>(m_now) : Value<QDateTime>::null();
    }

    void editTask()
    {
        TasksCompanion changes;
        switch (m_random.bounded(6)) {
        case 0:
            changes.priority = qint64(1 + m_random.bounded(4));
            break;
        case 1:
            changes.dueDate = someValue();
            break;
        case 2:
            changes.isCompleted = m_random.bounded(2) == 0;
            break;
        case 3:
            changes.projectId = m_random.bounded(2) == 0 ? Value<QString>::null() : Value<QString>(QStringLiteral("p1"));
            break;
        case 4:
            changes.title = QStringLiteral("Новое название %1").arg(m_random.bounded(100));
            break;
        default:
            changes.deletedAt = m_random.bounded(2) == 0 ? Value<QDateTime>::null() : Value<QDateTime>(m_now);
            break;
        }
        m_db.update(m_db.tasks(), changes, QStringLiteral("id = ?1"), {taskId()});
    }

    void removeOutright() { m_db.deleteWhere(m_db.tasks(), QStringLiteral("id = ?1"), {taskId()}); }

    // A row from the server replaces the stored one (INSERT OR REPLACE on the
    // storage), or removes it.
    void downloadTask()
    {
        const QString id = taskId();
        if (m_random.bounded(4) == 0) {
            m_sync.applyDownloadedRows({{QStringLiteral("tasks"), id, std::nullopt}});
            return;
        }
        const qint64 due = m_now.addDays(m_random.bounded(-2, 3)).toMSecsSinceEpoch();
        QJsonObject data{{QStringLiteral("title"), QStringLiteral("С сервера")},
                         {QStringLiteral("priority"), 1 + m_random.bounded(4)},
                         {QStringLiteral("is_completed"), int(m_random.bounded(3) == 0)},
                         {QStringLiteral("is_archived"), 0},
                         {QStringLiteral("sort_order"), 0},
                         {QStringLiteral("created_at"), m_now.toMSecsSinceEpoch()},
                         {QStringLiteral("updated_at"), m_now.toMSecsSinceEpoch()},
                         {QStringLiteral("revision"), 1}};
        if (m_random.bounded(2) == 0)
            data.insert(QStringLiteral("due_date"), due);
        if (m_random.bounded(2) == 0)
            data.insert(QStringLiteral("project_id"), QStringLiteral("p2"));
        m_sync.applyDownloadedRows({{QStringLiteral("tasks"), id, data}});
    }

    void linkLabel()
    {
        const QString task = taskId();
        const QString label = labelId();
        // Now and then a second link of the same pair, or a download replacing one.
        const QString id = task + QLatin1Char('/') + label + (m_random.bounded(5) == 0 ? QStringLiteral("/2") : QString());
        if (m_random.bounded(3) == 0) {
            m_sync.applyDownloadedRows({{QStringLiteral("task_labels"), id,
                                         QJsonObject{{QStringLiteral("task_id"), task}, {QStringLiteral("label_id"), label}}}});
            return;
        }
        m_db.insert(m_db.taskLabels(), TaskLabelsCompanion::insert(id, task, label), InsertMode::InsertOrIgnore);
    }

    void unlinkLabel()
    {
        m_db.deleteWhere(m_db.taskLabels(), QStringLiteral("task_id = ?1"), {taskId()});
    }

    void severalInOneTransaction()
    {
        m_db.transaction([&] {
            for (int i = m_random.bounded(2, 6); i > 0; --i) {
                if (m_random.bounded(2) == 0)
                    editTask();
                else
                    insertTask();
            }
        });
    }

    void rolledBack()
    {
        try {
            m_db.transaction([&] {
                insertTask();
                editTask();
                linkLabel();
                throw std::runtime_error("undone");
            });
        } catch (const std::runtime_error&) {
        }
    }

    KorvaneDatabase& m_db;
    SyncDatabase& m_sync;
    QDateTime m_now;
    QRandomGenerator m_random;
};

class IncrementalTaskListsTest : public TaskDaoFixture
{
protected:
    void SetUp() override
    {
        for (const char* label : {"l0", "l1", "l2"})
            db().insert(db().labels(), LabelsCompanion::insert(QString::fromLatin1(label), QString::fromLatin1(label)));
    }

    const QDateTime m_now = QDateTime(QDate(2026, 3, 29), QTime(12, 0));
};

TEST_F(IncrementalTaskListsTest, EveryListEqualsAFreshReadAfterEachRandomWrite)
{
    for (const quint32 seed : {1u, 2u, 3u, 4u}) {
        RandomWriter writer(db(), sync(), m_now, seed);
        for (int i = 0; i < 20; ++i)
            writer.insertTask();
        const std::vector<ListCase> cases = listCases();
        std::vector<LiveTaskList> lists;
        for (const ListCase& list : cases)
            lists.push_back(list.open(tasks(), m_now));
        drainEvents();
        // Each list as a follower would hold it: the row changes of every `changed`
        // made on a copy, or the whole list taken when it was rebuilt.
        std::vector<QList<TaskEntry>> followed(cases.size());
        QObject context;
        for (size_t i = 0; i < cases.size(); ++i) {
            followed[i] = lists[i]->value().value();
            QObject::connect(lists[i].get(), &LiveQueryBase::changed, &context, [&, i] {
                const TaskListChange& change = dynamic_cast<const TaskListChangeSource&>(*lists[i]).lastChange();
                if (change.everything || !lists[i]->value().hasData()) {
                    followed[i] = lists[i]->value().hasData() ? lists[i]->value().value() : QList<TaskEntry>();
                    return;
                }
                for (const TaskListRowChange& row : change.rows)
                    applyRowChange(followed[i], row);
            });
        }
        for (int step = 0; step < 150; ++step) {
            writer.step();
            drainEvents();
            for (size_t i = 0; i < cases.size(); ++i) {
                ASSERT_TRUE(lists[i]->value().hasData()) << cases[i].name;
                ASSERT_EQ(lists[i]->value().value(), cases[i].read(db(), m_now))
                    << cases[i].name << ", seed " << seed << ", step " << step;
                ASSERT_EQ(followed[i], lists[i]->value().value())
                    << "the row changes alone: " << cases[i].name << ", seed " << seed << ", step " << step;
            }
        }
    }
}

// A map of a little of each open task: its title and due date.
using TaskGist = std::pair<QString, std::optional<QDateTime>>;

std::optional<TaskGist> gistOfOpen(const TaskEntry& task)
{
    if (task.isCompleted || task.isArchived || task.deletedAt)
        return std::nullopt;
    return TaskGist{task.title, task.dueDate};
}

QHash<QString, TaskGist> gistsOf(const QList<TaskEntry>& tasks)
{
    QHash<QString, TaskGist> gists;
    for (const TaskEntry& task : tasks)
        gists.insert(task.id, *gistOfOpen(task));
    return gists;
}

std::shared_ptr<MirroredTaskMap<TaskGist>> watchGists(KorvaneDatabase& db)
{
    auto map = std::make_shared<MirroredTaskMap<TaskGist>>(db.taskDao().rowMirror(),
                                                           [](const MirroredTask& row) { return gistOfOpen(row.entry()); });
    db.adoptWatch(map);
    return map;
}

TEST_F(IncrementalTaskListsTest, AMapOfTheOpenTasksEqualsAFreshReadAfterEachRandomWrite)
{
    for (const quint32 seed : {21u, 22u, 23u}) {
        RandomWriter writer(db(), sync(), m_now, seed);
        for (int i = 0; i < 20; ++i)
            writer.insertTask();
        const auto gists = watchGists(db());
        drainEvents();
        for (int step = 0; step < 150; ++step) {
            writer.step();
            drainEvents();
            ASSERT_TRUE(gists->value().hasData());
            ASSERT_EQ(gists->value().value(), gistsOf(tasksWhere(db(), kOpen))) << "seed " << seed << ", step " << step;
        }
    }
}

TEST_F(IncrementalTaskListsTest, AMapReportsOnlyWhenAnEntryCameWentOrChanged)
{
    addTask(QStringLiteral("a"));
    addTask(QStringLiteral("b"));
    const auto gists = watchGists(db());
    drainEvents();
    // The value a reader took is kept apart from later changes.
    const QHash<QString, TaskGist> taken = gists->value().value();
    int reports = 0;
    QObject::connect(gists.get(), &LiveQueryBase::changed, [&] { ++reports; });

    // Outside what the map holds: nobody is told.
    tasks().updateTaskDetails(QStringLiteral("a"), {.note = QStringLiteral("заметка")});
    drainEvents();
    EXPECT_EQ(reports, 0);

    struct Step
    {
        const char* name;
        std::function<void()> write;
        QStringList expectedIds;
    };
    const std::vector<Step> steps{
        {"a value changes", [&] { tasks().updateTaskDetails(QStringLiteral("a"), {.title = QStringLiteral("Позвонить")}); },
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"an entry goes", [&] { tasks().toggleTask(QStringLiteral("b"), true); }, {QStringLiteral("a")}},
        {"an entry comes", [&] { addTask(QStringLiteral("c")); }, {QStringLiteral("a"), QStringLiteral("c")}},
    };
    for (const Step& step : steps) {
        const int before = reports;
        step.write();
        drainEvents();
        EXPECT_EQ(reports, before + 1) << step.name;
        QStringList ids = gists->value().value().keys();
        ids.sort();
        EXPECT_EQ(ids, step.expectedIds) << step.name;
    }
    EXPECT_EQ(gists->value().value().value(QStringLiteral("a")).first, QStringLiteral("Позвонить"));
    EXPECT_EQ(taken.size(), 2);
    EXPECT_EQ(taken.value(QStringLiteral("a")).first, QStringLiteral("Задача a"));
}

// Every task's label names, kept from the rows in memory, against the join read
// afresh: random task and link writes, and now and then a label renamed (which
// reorders names; alone or with other writes in one commit), removed or brought back.
TEST_F(IncrementalTaskListsTest, TheLabelNamesOfEveryTaskEqualAFreshJoinAfterEachRandomWrite)
{
    const QStringList names{QStringLiteral("я"), QStringLiteral("а"), QStringLiteral("l1"), QStringLiteral("м")};
    for (const quint32 seed : {31u, 32u, 33u}) {
        RandomWriter writer(db(), sync(), m_now, seed);
        QRandomGenerator random(seed);
        for (int i = 0; i < 20; ++i)
            writer.insertTask();
        const auto labelNames = tasks().watchAllTaskLabelNames();
        drainEvents();
        for (int step = 0; step < 150; ++step) {
            switch (step % 25) {
            case 7:
                renameLabel(QStringLiteral("l%1").arg(random.bounded(3)), names.at(random.bounded(int(names.size()))));
                break;
            case 13:
                db().deleteWhere(db().labels(), QStringLiteral("id = ?1"), {QStringLiteral("l2")});
                break;
            case 19:
                db().insert(db().labels(), LabelsCompanion::insert(QStringLiteral("l2"), QStringLiteral("l2")),
                            InsertMode::InsertOrIgnore);
                break;
            case 22:
                // A label renamed in the same commit as other writes.
                db().transaction([&] {
                    renameLabel(QStringLiteral("l%1").arg(random.bounded(3)), names.at(random.bounded(int(names.size()))));
                    writer.writeInCommit();
                    writer.writeInCommit();
                });
                break;
            default:
                writer.step();
                break;
            }
            drainEvents();
            ASSERT_TRUE(labelNames->value().hasData());
            ASSERT_EQ(labelNames->value().value(), readTaskLabelNames(db().connection())) << "seed " << seed << ", step " << step;
        }
    }
}

TEST_F(IncrementalTaskListsTest, EveryWatcherOfTheLabelNamesSharesOneTableThatReportsOnlyItsChanges)
{
    addTask(QStringLiteral("a"));
    const QString work = addLabel(QStringLiteral("работа"));
    const auto first = tasks().watchAllTaskLabelNames();
    const auto second = tasks().watchAllTaskLabelNames();
    EXPECT_EQ(first, second);
    drainEvents();
    int reports = 0;
    QObject::connect(first.get(), &LiveQueryBase::changed, [&] { ++reports; });
    // A task write that leaves the links alone: nobody is told.
    tasks().updateTaskDetails(QStringLiteral("a"), {.title = QStringLiteral("Позвонить")});
    drainEvents();
    EXPECT_EQ(reports, 0);
    link(QStringLiteral("a"), work);
    drainEvents();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(first->value().value().value(QStringLiteral("a")), QStringList{QStringLiteral("работа")});
}

// The numbers of the sidebar and the queries lists answer with at start-up must
// say what the lists say.
TEST_F(IncrementalTaskListsTest, EveryCountAndStartQueryEqualAFreshReadAfterEachRandomWrite)
{
    for (const quint32 seed : {5u, 6u, 7u}) {
        RandomWriter writer(db(), sync(), m_now, seed);
        for (int i = 0; i < 20; ++i)
            writer.insertTask();
        const std::vector<FilterCase> cases = filterCases();
        std::vector<LiveTaskCount> counts;
        for (const FilterCase& filter : cases)
            counts.push_back(tasks().watchCount(filter.filter(m_now)));
        drainEvents();
        for (int step = 0; step < 100; ++step) {
            writer.step();
            drainEvents();
            for (size_t i = 0; i < cases.size(); ++i) {
                const QList<TaskEntry> expected = cases[i].read(db(), m_now);
                const TaskFilter filter = cases[i].filter(m_now);
                ASSERT_TRUE(counts[i]->value().hasData()) << cases[i].name;
                ASSERT_EQ(counts[i]->value().value(), expected.size()) << cases[i].name << ", seed " << seed << ", step " << step;
                ASSERT_EQ(tasks().countFiltered(filter), expected.size()) << cases[i].name << ", seed " << seed << ", step " << step;
                ASSERT_EQ(tasks().selectFiltered(filter), expected) << cases[i].name << ", seed " << seed << ", step " << step;
            }
        }
    }
}

// A project's list built over the rows in memory a stretch a turn ends as a fresh
// read, with the writes made between its stretches, and follows the writes after it.
TEST_F(IncrementalTaskListsTest, AListBuiltInStretchesEqualsAFreshReadWithTheWritesMadeMeanwhile)
{
    const std::vector<ListCase> cases = listCases();
    const auto project = std::find_if(cases.cbegin(), cases.cend(), [](const ListCase& list) {
        return QByteArray(list.name) == "project with completed";
    });
    ASSERT_NE(project, cases.cend());
    for (const quint32 seed : {11u, 12u, 13u}) {
        RandomWriter writer(db(), sync(), m_now, seed);
        for (int i = 0; i < 60; ++i)
            writer.insertTask();
        drainEvents();
        const LiveTaskList list = project->open(tasks(), m_now);
        // The list goes over the project's own rows only: a few a turn.
        std::dynamic_pointer_cast<IncrementalTaskList>(list)->buildInStretches(2);
        int turns = 0;
        const QDeadlineTimer bound(20'000);
        while (!list->value().hasData() && !bound.hasExpired()) {
            QCoreApplication::processEvents();
            ++turns;
            // Writes between the stretches, until the list is left to finish.
            if (turns % 3 == 0 && turns < 30)
                writer.step();
        }
        EXPECT_GT(turns, 1) << "seed " << seed;
        drainEvents();
        ASSERT_TRUE(list->value().hasData());
        EXPECT_EQ(list->value().value(), project->read(db(), m_now)) << "seed " << seed;
        for (int step = 0; step < 30; ++step) {
            writer.step();
            drainEvents();
            ASSERT_EQ(list->value().value(), project->read(db(), m_now)) << "seed " << seed << ", step " << step;
        }
    }
}

// Watched once the rows are in memory, a list's first rows are picked from them at
// once (the first few, or all when the list is shorter), as a screen shows the list by
// hand: by sort order, ties as listed. After a write the list itself answers: none.
TEST_F(IncrementalTaskListsTest, FirstRowsWatchedOnceTheRowsAreInArePickedFromThemThenGiveWayToTheList)
{
    for (const quint32 seed : {21u, 22u}) {
        RandomWriter writer(db(), sync(), m_now, seed);
        for (int i = 0; i < 80; ++i)
            writer.insertTask();
        drainEvents();
        const TaskFilter overdue = TaskFilter::overdue(m_now, true);
        for (const int count : {5, 500}) {
            QList<TaskEntry> byHand = tasks().selectFiltered(overdue);
            std::stable_sort(byHand.begin(), byHand.end(),
                             [](const TaskEntry& a, const TaskEntry& b) { return a.sortOrder < b.sortOrder; });
            ASSERT_GT(byHand.size(), 5) << "seed " << seed;
            const auto first = tasks().watchFirstRows(overdue, count);
            drainEvents();
            ASSERT_TRUE(first->value().hasData() && first->value().value()) << "seed " << seed << ", " << count;
            EXPECT_EQ(*first->value().value(), byHand.mid(0, count)) << "seed " << seed << ", " << count;
            tasks().updateTaskDetails(byHand.front().id, {.title = QStringLiteral("Другое")});
            drainEvents();
            EXPECT_FALSE(first->value().value()) << "seed " << seed << ", " << count;
        }
    }
}

TEST_F(IncrementalTaskListsTest, AListOpenedLaterStartsFromTheCurrentRows)
{
    RandomWriter writer(db(), sync(), m_now, 7);
    const LiveTaskList early = tasks().watchAllOpen();
    for (int i = 0; i < 30; ++i)
        writer.step();
    drainEvents();
    const LiveTaskList late = tasks().watchInbox();
    for (int i = 0; i < 30; ++i)
        writer.step();
    drainEvents();
    const ListCase inbox = listCases().front();
    EXPECT_EQ(valueOf(late), inbox.read(db(), m_now));
    EXPECT_EQ(valueOf(early), tasksWhere(db(), kOpen));
}

TEST_F(IncrementalTaskListsTest, AWriteThatLeavesAListAloneDoesNotReportIt)
{
    addTask(QStringLiteral("inbox"));
    addTask(QStringLiteral("work"), [](TasksCompanion& task) { task.projectId = QStringLiteral("p1"); });
    const LiveTaskList inbox = tasks().watchInbox();
    drainEvents();
    int reports = 0;
    QObject::connect(inbox.get(), &LiveQueryBase::changed, [&] { ++reports; });
    tasks().updateTaskDetails(QStringLiteral("work"), {.title = QStringLiteral("Отчёт")});
    drainEvents();
    EXPECT_EQ(reports, 0);
    tasks().updateTaskDetails(QStringLiteral("inbox"), {.title = QStringLiteral("Позвонить")});
    drainEvents();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(valueOf(inbox).front().title, QStringLiteral("Позвонить"));
}

// Another connection's commit names no rows: the lists read everything again.
TEST(IncrementalTaskListsOnFile, WritesOfAnotherConnectionAreSeen)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    FileDatabase worker(dir.path());
    const LiveTaskList inbox = window.database->taskDao().watchInbox();
    window.connection->changeWatcher().poll(); // its first look only sets itself up
    drainEvents();
    worker.database->insert(worker.database->tasks(), TasksCompanion::insert(QStringLiteral("a"), QStringLiteral("С другого соединения")));
    window.connection->changeWatcher().poll();
    ASSERT_TRUE(waitForTaskRowsReadAgain(*window.database));
    ASSERT_TRUE(inbox->value().hasData());
    ASSERT_EQ(inbox->value().value().size(), 1);
    EXPECT_EQ(inbox->value().value().front().id, QStringLiteral("a"));
    worker.database->update(worker.database->tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {QStringLiteral("a")});
    window.connection->changeWatcher().poll();
    ASSERT_TRUE(waitForTaskRowsReadAgain(*window.database));
    EXPECT_TRUE(inbox->value().value().isEmpty());
}

// At start-up the rows are read on a connection of their own while the window is
// built; what is written meanwhile must not be lost, and the lists (those with a
// start query and those without) must end on the same rows as a fresh read.
TEST(IncrementalTaskListsOnFile, RowsReadInTheBackgroundEndAsAFreshReadWithWhatWasWrittenMeanwhile)
{
    const QDateTime now(QDate(2026, 3, 29), QTime(12, 0));
    for (const quint32 seed : {11u, 12u, 13u}) {
        TempDatabaseDir dir;
        FileDatabase window(dir.path());
        RandomWriter writer(*window.database, *window.sync, now, seed);
        for (int i = 0; i < 60; ++i)
            writer.insertTask();
        const std::shared_ptr<TaskRowMirror> rows = window.database->taskDao().rowMirror();
        rows->loadInBackground();
        const LiveTaskList inbox = window.database->taskDao().watchInbox();
        const LiveTaskList allOpen = window.database->taskDao().watchAllOpen();
        const LiveTaskCount upcoming = window.database->taskDao().watchCount(TaskFilter::upcoming(now));
        const auto gists = watchGists(*window.database);
        // Written while the rows may still be on their way.
        for (int i = 0; i < 40; ++i)
            writer.step();
        QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
        ASSERT_TRUE(!rows->isLoading() || loaded.wait(5000));
        ASSERT_TRUE(waitForTaskRowsReadAgain(*window.database));

        ASSERT_TRUE(inbox->value().hasData() && allOpen->value().hasData() && upcoming->value().hasData()
                    && gists->value().hasData());
        EXPECT_EQ(gists->value().value(), gistsOf(tasksWhere(*window.database, kOpen))) << "seed " << seed;
        EXPECT_EQ(inbox->value().value(), tasksWhere(*window.database, kOpen + QStringLiteral(" AND project_id IS NULL")))
            << "seed " << seed;
        EXPECT_EQ(allOpen->value().value(), tasksWhere(*window.database, kOpen)) << "seed " << seed;
        EXPECT_EQ(upcoming->value().value(),
                  tasksWhere(*window.database, kOpen + QStringLiteral(" AND due_date >= ?1"), {dayStart(now)}).size())
            << "seed " << seed;
        // A list that kept its first answer over the same rows still follows the writes.
        for (int i = 0; i < 20; ++i) {
            writer.step();
            ASSERT_TRUE(waitForTaskRowsReadAgain(*window.database));
            ASSERT_EQ(inbox->value().value(), tasksWhere(*window.database, kOpen + QStringLiteral(" AND project_id IS NULL")))
                << "seed " << seed << ", write " << i;
            ASSERT_EQ(gists->value().value(), gistsOf(tasksWhere(*window.database, kOpen))) << "seed " << seed << ", write " << i;
        }
        // And the copy itself holds every stored task, as one read here would.
        FileDatabase fresh(dir.path());
        TaskRowMirror here(*fresh.database);
        here.catchUp();
        ASSERT_EQ(rows->ordered().size(), here.ordered().size()) << "seed " << seed;
        for (size_t i = 0; i < here.ordered().size(); ++i)
            ASSERT_EQ(rows->ordered()[i]->entry(), here.ordered()[i]->entry()) << "seed " << seed << ", row " << i;
        expectProjectRowsFollowTheOrder(*rows, "read in the background");
    }
}

// A task as a download sends it: replacing the stored row under a new rowid.
QJsonObject downloadedTask(const QString& title)
{
    const qint64 now = QDateTime(QDate(2026, 3, 29), QTime(12, 0)).toMSecsSinceEpoch();
    return {{QStringLiteral("title"), title},          {QStringLiteral("priority"), 4},
            {QStringLiteral("is_completed"), 0},       {QStringLiteral("is_archived"), 0},
            {QStringLiteral("sort_order"), 0},         {QStringLiteral("created_at"), now},
            {QStringLiteral("updated_at"), now},       {QStringLiteral("revision"), 2}};
}

void expectRowsOfAFreshRead(const TaskRowMirror& rows, const QString& file, const char* name)
{
    FileDatabase fresh(file);
    TaskRowMirror here(*fresh.database);
    here.catchUp();
    ASSERT_EQ(rows.ordered().size(), here.ordered().size()) << name;
    for (size_t i = 0; i < here.ordered().size(); ++i) {
        EXPECT_EQ(rows.ordered()[i]->entry(), here.ordered()[i]->entry()) << name << ", row " << i;
        EXPECT_EQ(rows.ordered()[i]->rowId, here.ordered()[i]->rowId) << name << ", row " << i;
    }
    expectProjectRowsFollowTheOrder(rows, name);
    for (const char* task : {"a", "b", "c"}) {
        for (const char* label : {"l0", "l1", "l2"}) {
            EXPECT_EQ(rows.linkCount(QString::fromLatin1(task), QString::fromLatin1(label)),
                      here.linkCount(QString::fromLatin1(task), QString::fromLatin1(label)))
                << name << ", " << task << " " << label;
        }
    }
}

// The rows taken over must hold every write made after they were first read, however
// many came in between. INSERT OR REPLACE deletes the old row without SQLite telling
// its update hook, and the new row may take the rowid another row just freed: a row
// replaced that way and then removed must leave the rows too.
TEST(IncrementalTaskListsOnFile, WritesMadeAfterTheRowsWereReadAreAllInTheRowsTakenOver)
{
    using Write = std::function<void(KorvaneDatabase&, SyncDatabase&)>;
    struct Case
    {
        const char* name;
        std::vector<Write> writes;
    };
    const auto removeTask = [](const char* id) {
        return [id](KorvaneDatabase& db, SyncDatabase&) {
            db.deleteWhere(db.tasks(), QStringLiteral("id = ?1"), {QString::fromLatin1(id)});
        };
    };
    const auto removeLink = [](const char* id) {
        return [id](KorvaneDatabase& db, SyncDatabase&) {
            db.deleteWhere(db.taskLabels(), QStringLiteral("id = ?1"), {QString::fromLatin1(id)});
        };
    };
    const std::vector<Case> cases{
        {"a download replaces a task into a freed rowid, then it is removed",
         {removeTask("c"),
          [](KorvaneDatabase&, SyncDatabase& sync) {
              sync.applyDownloadedRows({{QStringLiteral("tasks"), QStringLiteral("a"), downloadedTask(QStringLiteral("С сервера"))}});
          },
          removeTask("a")}},
        {"a local insert-or-replace moves a task into a freed rowid, then it is removed",
         {removeTask("c"),
          [](KorvaneDatabase& db, SyncDatabase&) {
              db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("a"), QStringLiteral("Заново")), InsertMode::InsertOrReplace);
          },
          removeTask("a")}},
        {"a download replaces a task twice, then it is removed",
         {[](KorvaneDatabase&, SyncDatabase& sync) {
              sync.applyDownloadedRows({{QStringLiteral("tasks"), QStringLiteral("b"), downloadedTask(QStringLiteral("Первый"))}});
              sync.applyDownloadedRows({{QStringLiteral("tasks"), QStringLiteral("b"), downloadedTask(QStringLiteral("Второй"))}});
          },
          removeTask("b")}},
        {"a download replaces a link into a freed rowid, then it is removed",
         {removeLink("k2"),
          [](KorvaneDatabase&, SyncDatabase& sync) {
              sync.applyDownloadedRows({{QStringLiteral("task_labels"), QStringLiteral("k0"),
                                         QJsonObject{{QStringLiteral("task_id"), QStringLiteral("b")},
                                                     {QStringLiteral("label_id"), QStringLiteral("l1")}}}});
          },
          removeLink("k0")}},
        {"edits, a completion and a new task",
         {[](KorvaneDatabase& db, SyncDatabase&) {
              db.update(db.tasks(), TasksCompanion{.title = QStringLiteral("Позвонить")}, QStringLiteral("id = ?1"), {QStringLiteral("b")});
              db.update(db.tasks(), TasksCompanion{.isCompleted = true}, QStringLiteral("id = ?1"), {QStringLiteral("a")});
          },
          [](KorvaneDatabase& db, SyncDatabase&) { db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("d"), QStringLiteral("Новая"))); }}},
    };
    enum class Start { ReadInTheBackground, ReadHere };
    for (const Start start : {Start::ReadInTheBackground, Start::ReadHere}) {
        for (const Case& writes : cases) {
            const char* name = writes.name;
            TempDatabaseDir dir;
            FileDatabase window(dir.path());
            KorvaneDatabase& db = *window.database;
            for (const char* id : {"a", "b", "c"})
                db.insert(db.tasks(), TasksCompanion::insert(QString::fromLatin1(id), QStringLiteral("Задача")));
            for (const char* label : {"l0", "l1", "l2"}) {
                const QString link = QStringLiteral("k") + QLatin1Char(label[1]);
                db.insert(db.taskLabels(), TaskLabelsCompanion::insert(link, QStringLiteral("a"), QString::fromLatin1(label)));
            }
            const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
            if (start == Start::ReadInTheBackground) {
                // The read ends before the first write: every write comes after its snapshot.
                // The hook runs again before any later read again, so it owns its flag.
                const auto readElsewhere = std::make_shared<std::atomic<bool>>(false);
                rows->loadInBackground([readElsewhere] { *readElsewhere = true; });
                ASSERT_TRUE(QTest::qWaitFor([&] { return !rows->isLoading(); }, 20000)) << name;
                ASSERT_TRUE(*readElsewhere) << name;
            } else {
                rows->catchUp();
            }
            // Made one after another with no list looking in between.
            for (const Write& write : writes.writes)
                write(db, *window.sync);
            const LiveTaskList allOpen = db.taskDao().watchAllOpen();
            ASSERT_TRUE(waitForTaskRowsReadAgain(*window.database));
            ASSERT_TRUE(QTest::qWaitFor([&] { return allOpen->value().hasData(); }, 20000)) << name;
            EXPECT_EQ(allOpen->value().value(), tasksWhere(db, kOpen)) << name;
            expectRowsOfAFreshRead(*rows, dir.path(), name);
        }
    }
}

// While the rows load, a list answers with its own query on another thread. A write
// landing while that query is under way must not leave the list on the older
// answer: the query begun after the write is the one that answers.
TEST(IncrementalTaskListsOnFile, AWriteDuringTheFirstQueryIsInTheListsAnswer)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    KorvaneDatabase& db = *window.database;
    db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("a"), QStringLiteral("Купить хлеб")));
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    // The rows stay "loading" until the test lets them in.
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    ASSERT_TRUE(rows->isLoading());

    const TaskFilter inbox = TaskFilter::inbox();
    const QString sql = QStringLiteral("SELECT %1 FROM tasks WHERE %2").arg(quoteIdentifiers(db.tasks().columnNames()), inbox.where + kOrder);
    std::promise<void> firstQueryRan;
    std::promise<void> letFirstAnswerGo;
    auto queries = std::make_shared<std::atomic<int>>(0);
    // The latest answer as its thread read it, texts and all.
    auto lastRead = std::make_shared<QList<TaskEntry>>();
    IncrementalTaskList::FirstRead read = [sql, table = db.tasks(), queries, lastRead, ran = &firstQueryRan,
                                           mayAnswer = letFirstAnswerGo.get_future().share()](Connection& connection) {
        QList<TaskEntry> tasks;
        Statement statement(connection, sql);
        while (statement.step())
            tasks.append(table.readRow(statement));
        *lastRead = tasks;
        if (++*queries == 1) {
            ran->set_value();
            mayAnswer.wait();
        }
        return tasks;
    };
    auto list = std::make_shared<IncrementalTaskList>(
        QSet<QString>{QStringLiteral("tasks")}, rows,
        [test = inbox.test](const MirroredTask& task, const TaskRowMirror&) { return test(task) ? 1 : 0; }, read);
    db.adoptWatch(list);
    firstQueryRan.get_future().wait();

    // Written after the first query read its rows and before its answer arrives.
    db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("b"), QStringLiteral("Позвонить маме")));
    drainEvents();
    letFirstAnswerGo.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->value().hasData(); }, 20000));
    EXPECT_EQ(queries->load(), 2);
    EXPECT_EQ(list->value().value(), tasksWhere(db, inbox.where)) << "the answer read before the write was shown";
    ASSERT_TRUE(rows->isLoading());
    // The texts rows keep are the list's own copies, not the reading thread's.
    ASSERT_EQ(list->value().value(), *lastRead);
    for (qsizetype i = 0; i < lastRead->size(); ++i) {
        EXPECT_FALSE(list->value().value().at(i).id.isSharedWith(lastRead->at(i).id)) << i;
        EXPECT_FALSE(list->value().value().at(i).title.isSharedWith(lastRead->at(i).title)) << i;
    }

    // Once the rows are in, they answer, with the same tasks.
    letRowsIn.set_value();
    QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
    ASSERT_TRUE(loaded.wait(5000));
    drainEvents();
    EXPECT_EQ(list->value().value(), tasksWhere(db, inbox.where));
    EXPECT_EQ(list->value().value().size(), 2);
}

// Where reading threads kept what they read, noted as they read it.
struct ReadPlaces
{
    std::mutex lock;
    QSet<quintptr> at;
};

// Every text a task of a first answer holds, the repeated ones too.
std::vector<const QString*> textsOf(const TaskEntry& task)
{
    std::vector<const QString*> texts{&task.id, &task.title};
    for (const std::optional<QString>* text : {&task.note, &task.location, &task.recurrenceRule, &task.projectId,
                                               &task.sectionId, &task.userId, &task.assigneeUserId, &task.feeCurrency,
                                               &task.updatedByUserId}) {
        if (*text && !(*text)->isEmpty())
            texts.push_back(&**text);
    }
    return texts;
}

// The texts rows made from a first answer keep are made on the list's thread, none of
// them in a block the reading thread allocated: neither the answer's own, nor one it let
// go and the list's thread took again for its copy (it hands out the blocks freed last
// first). Tasks that shared a text in the answer share one copy.
TEST(IncrementalTaskListsOnFile, AFirstAnswersTextsAreAllMadeOnTheListsThread)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    KorvaneDatabase& db = *window.database;
    constexpr int kTasks = 40;
    for (int i = 0; i < kTasks; ++i) {
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("task-%1").arg(i), QStringLiteral("Задача номер %1").arg(i));
        task.projectId = QStringLiteral("project-%1").arg(i % 2);
        task.userId = QStringLiteral("user-1");
        if (i % 3 == 0)
            task.note = QStringLiteral("Заметка к задаче %1").arg(i);
        if (i % 5 == 0)
            task.recurrenceRule = QStringLiteral("FREQ=DAILY");
        db.insert(db.tasks(), task);
    }
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    ASSERT_TRUE(rows->isLoading());

    const TaskFilter all{[](const MirroredTask&) { return true; }, QStringLiteral("1")};
    // Where the reading threads' answers kept each text; the answers themselves are not held.
    auto read = std::make_shared<ReadPlaces>();
    const auto recorded = [read](std::function<QList<TaskEntry>(Connection&)> query) {
        return [query, read](Connection& connection) {
            QList<TaskEntry> answer = query(connection);
            const std::lock_guard held(read->lock);
            for (const TaskEntry& task : std::as_const(answer)) {
                for (const QString* text : textsOf(task))
                    read->at.insert(quintptr(text->constData()));
            }
            return answer;
        };
    };
    auto list = std::make_shared<IncrementalTaskList>(
        QSet<QString>{QStringLiteral("tasks")}, rows, [](const MirroredTask&, const TaskRowMirror&) { return 1; },
        recorded(all.selectQuery(db.tasks())));
    auto firstRows = std::make_shared<MirroredFirstRows>(QSet<QString>{QStringLiteral("tasks")}, rows, all.test, kTasks,
                                                         recorded(all.firstInManualOrderQuery(db.tasks(), kTasks)));
    db.adoptWatch(list);
    db.adoptWatch(firstRows);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->value().hasData() && firstRows->value().hasData(); }, 20000));
    ASSERT_TRUE(rows->isLoading());

    for (const auto& [name, answer] : {std::pair{"list", list->value().value()}, std::pair{"first rows", *firstRows->value().value()}}) {
        ASSERT_EQ(answer.size(), kTasks) << name;
        for (const TaskEntry& task : answer) {
            for (const QString* text : textsOf(task))
                EXPECT_FALSE(read->at.contains(quintptr(text->constData()))) << name << ": " << qPrintable(*text);
        }
        // One copy of each text the answer repeated.
        QHash<QString, QString> copyOf;
        for (const TaskEntry& task : answer) {
            for (const QString* text : {&*task.projectId, &*task.userId}) {
                if (const auto held = copyOf.constFind(*text); held != copyOf.cend())
                    EXPECT_TRUE(held->isSharedWith(*text)) << name << ": " << qPrintable(*text);
                else
                    copyOf.insert(*text, *text);
            }
        }
    }

    letRowsIn.set_value();
    QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
    ASSERT_TRUE(loaded.wait(5000));
}

// A first answer comes to its list held once: the list makes its texts again in place
// (thousands of tasks at start) instead of copying the whole answer first.
TEST(IncrementalTaskListsOnFile, AFirstAnswerReachesItsListWithoutACopy)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    KorvaneDatabase& db = *window.database;
    for (const char* id : {"a", "b"})
        db.insert(db.tasks(), TasksCompanion::insert(QString::fromLatin1(id), QStringLiteral("Купить хлеб")));
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    ASSERT_TRUE(rows->isLoading());

    const QString sql = QStringLiteral("SELECT %1 FROM tasks ORDER BY id").arg(quoteIdentifiers(db.tasks().columnNames()));
    // Where the reading thread's answer keeps its tasks.
    auto readTasksAt = std::make_shared<std::atomic<const TaskEntry*>>(nullptr);
    IncrementalTaskList::FirstRead read = [sql, table = db.tasks(), readTasksAt](Connection& connection) {
        QList<TaskEntry> tasks;
        Statement statement(connection, sql);
        while (statement.step())
            tasks.append(table.readRow(statement));
        *readTasksAt = tasks.constData();
        return tasks;
    };
    auto list = std::make_shared<IncrementalTaskList>(
        QSet<QString>{QStringLiteral("tasks")}, rows, [](const MirroredTask&, const TaskRowMirror&) { return 1; }, read);
    db.adoptWatch(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->value().hasData(); }, 20000));
    ASSERT_TRUE(rows->isLoading());
    const QList<TaskEntry>& answer = list->value().value();
    ASSERT_EQ(answer.size(), 2);
    EXPECT_EQ(answer.front().id, QStringLiteral("a"));
    EXPECT_EQ(answer.constData(), readTasksAt->load()) << "the answer was copied";

    letRowsIn.set_value();
    QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
    ASSERT_TRUE(loaded.wait(5000));
}

// While the rows load, a long list's first rows are read ahead of it with a limit:
// they are the list's first rows as a screen shows it by hand, read again after each
// kind of write (they stay the first rows of a fresh read), and none once the rows
// are in memory.
TEST(IncrementalTaskListsOnFile, FirstRowsReadAheadAreTheListsFirstRowsUntilTheRowsAreIn)
{
    const QDateTime now = QDateTime::currentDateTime();
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    KorvaneDatabase& db = *window.database;
    for (int i = 0; i < 12; ++i) {
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("o%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Просрочено"));
        task.dueDate = Value<QDateTime>(now.addDays(-1 - i % 3));
        task.priority = Value<qint64>(1 + i % 4);
        task.sortOrder = Value<qint64>(i % 3);
        db.insert(db.tasks(), task);
    }
    db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("undated"), QStringLiteral("Без даты")));
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    ASSERT_TRUE(rows->isLoading());

    constexpr int kFirst = 5;
    const TaskFilter overdue = TaskFilter::overdue(now, true);
    const auto first = db.taskDao().watchFirstRows(overdue, kFirst);
    // The list's tasks as a screen shows them by hand: by sort order, ties as listed.
    const auto freshFirst = [&] {
        QList<TaskEntry> tasks = db.taskDao().selectFiltered(overdue);
        std::stable_sort(tasks.begin(), tasks.end(), [](const TaskEntry& a, const TaskEntry& b) { return a.sortOrder < b.sortOrder; });
        return tasks.mid(0, kFirst);
    };
    const auto answersFresh = [&] {
        return QTest::qWaitFor([&] { return first->value().hasData() && first->value().value() == freshFirst(); }, 20000);
    };
    ASSERT_TRUE(answersFresh());
    ASSERT_EQ(first->value().value()->size(), kFirst);

    const struct
    {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"a new first task", [&] {
             TasksCompanion task = TasksCompanion::insert(QStringLiteral("new"), QStringLiteral("Срочно"));
             task.dueDate = Value<QDateTime>(now.addDays(-5));
             task.priority = Value<qint64>(1);
             db.insert(db.tasks(), task);
         }},
        {"the first task completed", [&] { db.taskDao().toggleTask(freshFirst().front().id, true); }},
        {"a title", [&] { db.taskDao().updateTaskDetails(freshFirst().at(2).id, {.title = QStringLiteral("Другое")}); }},
        {"a date moved out", [&] {
             db.update(db.tasks(), TasksCompanion{.dueDate = Value<QDateTime>(now.addDays(2))}, QStringLiteral("id = ?1"),
                       {freshFirst().at(1).id});
         }},
        {"a deletion", [&] { db.deleteWhere(db.tasks(), QStringLiteral("id = ?1"), {freshFirst().front().id}); }},
    };
    for (const auto& write : writes) {
        write.write();
        drainEvents();
        EXPECT_TRUE(answersFresh()) << write.name;
    }

    letRowsIn.set_value();
    QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
    ASSERT_TRUE(loaded.wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->value().hasData() && !first->value().value(); }, 20000))
        << "the list answers once the rows are in";
}

// While the rows load, every task's label names come from a join, with a text per
// task id; once the rows are in, the table every screen reads (through the app's
// provider) is the one made from them (sharing the rows' ids), equal to the join, and
// it follows each kind of write as a fresh join would.
TEST(IncrementalTaskListsOnFile, LabelNamesReadWhileTheRowsLoadGiveWayToTheRowsOwnTable)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    KorvaneDatabase& db = *window.database;
    const QStringList labels{QStringLiteral("Дом"), QStringLiteral("Работа")};
    for (const char* id : {"a", "b", "c"}) {
        db.insert(db.tasks(), TasksCompanion::insert(QString::fromLatin1(id), QStringLiteral("Задача")));
        db.taskDao().setTaskLabels(QString::fromLatin1(id), labels);
    }
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    ASSERT_TRUE(rows->isLoading());
    const auto names = db.taskDao().watchAllTaskLabelNames();
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &db);
    const auto shown = scope.read(taskLabelNamesProvider);
    const auto answersFresh = [&] {
        return QTest::qWaitFor([&] {
            return shown->value().hasData() && shown->value().value() == readTaskLabelNames(db.connection());
        }, 20000);
    };
    ASSERT_TRUE(answersFresh());
    const QHash<QString, QStringList> joined = shown->value().value();
    // Tasks with the same labels share one list in the join's table too.
    EXPECT_TRUE(joined.value(QStringLiteral("a")).isSharedWith(joined.value(QStringLiteral("b"))));

    letRowsIn.set_value();
    QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
    ASSERT_TRUE(loaded.wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->value().value().isSharedWith(joined); }, 20000))
        << "the join's table stays held";
    const QHash<QString, QStringList>& held = shown->value().value();
    EXPECT_EQ(held, joined);
    EXPECT_TRUE(held.isSharedWith(names->value().value()));
    EXPECT_TRUE(held.value(QStringLiteral("a")).isSharedWith(held.value(QStringLiteral("b"))));

    const struct
    {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"a label taken off", [&] { db.taskDao().setTaskLabels(QStringLiteral("a"), {labels.at(1)}); }},
        {"a new labelled task", [&] {
             db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("d"), QStringLiteral("Новая")));
             db.taskDao().setTaskLabels(QStringLiteral("d"), {labels.at(0)});
         }},
        {"a label renamed", [&] {
             db.update(db.labels(), LabelsCompanion{.name = Value<QString>(QStringLiteral("Акция"))},
                       QStringLiteral("name = ?1"), {labels.at(0)});
         }},
        {"a task deleted", [&] { db.deleteWhere(db.tasks(), QStringLiteral("id = ?1"), {QStringLiteral("b")}); }},
        {"a label deleted", [&] { db.deleteWhere(db.labels(), QStringLiteral("name = ?1"), {labels.at(1)}); }},
    };
    for (const auto& write : writes) {
        write.write();
        drainEvents();
        EXPECT_TRUE(answersFresh()) << write.name;
    }
}

// Rows made while the rows load keep the label lists of the join's answer after the
// rows' own table replaces it: those lists and their names are made on the window's
// thread, one copy per list and per name, not kept from the reading thread's answer.
// Many tasks take several turns: the answer is published whole once all are made, and
// a write meanwhile ends in the join read again after it.
TEST(IncrementalTaskListsOnFile, LabelNamesReadWhileTheRowsLoadAreNotTheReadingThreads)
{
    const struct
    {
        const char* name;
        qsizetype tasksPerTurn;
        bool writeMeanwhile;
    } cases[] = {{"in one turn", 10'000, false}, {"a task a turn", 1, false}, {"a write meanwhile", 1, true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        TempDatabaseDir dir;
        FileDatabase window(dir.path());
        KorvaneDatabase& db = *window.database;
        const QString home = QStringLiteral("Дом");
        const QString work = QStringLiteral("Работа");
        const struct
        {
            const char* id;
            QStringList labels;
        } tasks[] = {{"a", {home, work}}, {"b", {home, work}}, {"c", {home}}, {"d", {work}}, {"e", {}}};
        for (const auto& task : tasks) {
            db.insert(db.tasks(), TasksCompanion::insert(QString::fromLatin1(task.id), QStringLiteral("Задача")));
            db.taskDao().setTaskLabels(QString::fromLatin1(task.id), task.labels);
        }
        // More tasks of those labels: a walk of many turns.
        for (int i = 0; i < 40; ++i) {
            const QString id = QStringLiteral("m%1").arg(i);
            db.insert(db.tasks(), TasksCompanion::insert(id, QStringLiteral("Задача")));
            db.taskDao().setTaskLabels(id, i % 2 ? QStringList{home} : QStringList{home, work});
        }
        const QHash<QString, QStringList> before = readTaskLabelNames(db.connection());
        const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
        std::promise<void> letRowsIn;
        rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
        ASSERT_TRUE(rows->isLoading());
        // The latest answer as its thread read it.
        auto lastRead = std::make_shared<QHash<QString, QStringList>>();
        auto reads = std::make_shared<std::atomic<int>>(0);
        auto names = std::make_shared<MirroredTaskLabelNames>(db, rows, [lastRead, reads](Connection& connection) {
            *lastRead = readTaskLabelNames(connection);
            ++*reads;
            return *lastRead;
        });
        names->remakeFirstAnswerInStretches(testCase.tasksPerTurn);
        std::vector<QHash<QString, QStringList>> published;
        QObject::connect(names.get(), &MirroredTaskLabelNames::changed, [&] { published.push_back(names->value().value()); });
        db.adoptWatch(names);
        if (testCase.writeMeanwhile) {
            while (*reads < 1)
                QThread::yieldCurrentThread();
            // The answer arrives and its walk begins, a task a turn.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            db.taskDao().setTaskLabels(QStringLiteral("e"), {work});
        }
        const QHash<QString, QStringList> joined = readTaskLabelNames(db.connection());
        ASSERT_TRUE(QTest::qWaitFor([&] { return names->value().hasData() && names->value().value() == joined; }, 20000));
        ASSERT_TRUE(rows->isLoading());
        // Each answer came whole.
        for (const auto& answer : published)
            EXPECT_TRUE(answer == joined || answer == before);
        if (!testCase.writeMeanwhile)
            EXPECT_EQ(published.size(), 1u);
        const QHash<QString, QStringList> answer = names->value().value();
        ASSERT_EQ(answer, *lastRead);
        for (auto task = answer.cbegin(); task != answer.cend(); ++task) {
            SCOPED_TRACE(task.key().toStdString());
            const QStringList& read = lastRead->value(task.key());
            EXPECT_FALSE(task->isSharedWith(read));
            for (qsizetype i = 0; i < task->size(); ++i)
                EXPECT_FALSE(task->at(i).isSharedWith(read.at(i))) << i;
        }
        const auto a = answer.value(QStringLiteral("a"));
        EXPECT_TRUE(a.isSharedWith(answer.value(QStringLiteral("b"))));
        EXPECT_TRUE(a.at(0).isSharedWith(answer.value(QStringLiteral("c")).at(0)));
        EXPECT_TRUE(a.at(1).isSharedWith(answer.value(QStringLiteral("d")).at(0)));

        letRowsIn.set_value();
        QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
        ASSERT_TRUE(loaded.wait(5000));
        drainEvents();
        EXPECT_EQ(names->value().value(), readTaskLabelNames(db.connection()));
    }
}

// The label lists made on the window's thread from the join's answer take no block the
// reading thread allocated: the answer's own lists are let go only once every list is
// made, and not on the window's thread, whose next blocks would be those it freed last.
TEST(IncrementalTaskListsOnFile, LabelNamesMadeFromTheJoinTakeNoBlockOfItsAnswer)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    KorvaneDatabase& db = *window.database;
    // Tasks of many different sets of labels: a list of each set is made as the walk meets it.
    constexpr int kLabels = 30;
    for (int i = 0; i < 3 * kLabels; ++i) {
        const QString id = QStringLiteral("t%1").arg(i);
        db.insert(db.tasks(), TasksCompanion::insert(id, QStringLiteral("Задача")));
        QStringList labels{QStringLiteral("метка-%1").arg(i % kLabels)};
        if (i >= kLabels)
            labels.append(QStringLiteral("метка-%1").arg((i * 7 + i / kLabels) % kLabels));
        db.taskDao().setTaskLabels(id, labels);
    }
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    ASSERT_TRUE(rows->isLoading());
    // Where the reading thread's answer kept each list and name; the answer is not held.
    auto read = std::make_shared<ReadPlaces>();
    auto names = std::make_shared<MirroredTaskLabelNames>(db, rows, [read](Connection& connection) {
        QHash<QString, QStringList> answer = readTaskLabelNames(connection);
        const std::lock_guard held(read->lock);
        for (const QStringList& list : std::as_const(answer)) {
            read->at.insert(quintptr(list.constData()));
            for (const QString& name : list)
                read->at.insert(quintptr(name.constData()));
        }
        return answer;
    });
    names->remakeFirstAnswerInStretches(1);
    db.adoptWatch(names);
    const QHash<QString, QStringList> joined = readTaskLabelNames(db.connection());
    ASSERT_TRUE(QTest::qWaitFor([&] { return names->value().hasData() && names->value().value() == joined; }, 20000));
    ASSERT_TRUE(rows->isLoading());

    const QHash<QString, QStringList> answer = names->value().value();
    for (auto task = answer.cbegin(); task != answer.cend(); ++task) {
        EXPECT_FALSE(read->at.contains(quintptr(task->constData()))) << qPrintable(task.key());
        for (const QString& name : *task)
            EXPECT_FALSE(read->at.contains(quintptr(name.constData()))) << qPrintable(task.key()) << ": " << qPrintable(name);
    }

    letRowsIn.set_value();
    QSignalSpy loaded(rows.get(), &TaskRowMirror::loaded);
    ASSERT_TRUE(loaded.wait(5000));
}

// While the rows load, a list answers with its query, whose tasks hold texts of their
// own (thousands of overdue tasks at start). Once the rows are in and the list made
// from them is equal, it takes the answer's place, in the list and in the screens'
// value that follows it, without a word to the screens: nothing shown changes, and
// no one holds the answer any more.
TEST(IncrementalTaskListsOnFile, AListAnsweredWhileTheRowsLoadGivesWayToTheRowsOwn)
{
    TempDatabaseDir dir;
    FileDatabase window(dir.path());
    KorvaneDatabase& db = *window.database;
    for (const char* id : {"a", "b", "c"})
        db.insert(db.tasks(), TasksCompanion::insert(QString::fromLatin1(id), QStringLiteral("Задача")));
    const std::shared_ptr<TaskRowMirror> rows = db.taskDao().rowMirror();
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    ASSERT_TRUE(rows->isLoading());
    const LiveTaskList inbox = db.taskDao().watchInbox();
    const auto shown = std::make_shared<TaskListValue>([inbox](const QDateTime&) { return inbox; }, nullptr, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->value().hasData() && shown->value().value().size() == 3; }, 20000));
    const QList<TaskEntry> answered = shown->value().value();
    ASSERT_TRUE(answered.isSharedWith(inbox->value().value()));
    QSignalSpy told(shown.get(), &LiveValueBase::changed);

    letRowsIn.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->value().value().isSharedWith(answered); }, 20000))
        << "the query's answer stays held";
    drainEvents();
    const QList<TaskEntry>& held = inbox->value().value();
    EXPECT_EQ(held, answered);
    EXPECT_TRUE(shown->value().value().isSharedWith(held));
    EXPECT_EQ(told.count(), 0) << "the screens are told of a change that changes nothing";
    for (const TaskEntry& task : held)
        EXPECT_EQ(task.id.constData(), rows->find(task.id)->id().constData()) << "shares the rows' texts";

    // Afterwards the list follows writes as before.
    db.insert(db.tasks(), TasksCompanion::insert(QStringLiteral("d"), QStringLiteral("Новая")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->value().value().size() == 4; }, 20000));
    EXPECT_EQ(shown->value().value(), db.taskDao().selectFiltered(TaskFilter::inbox()));
}

// A row the server sends replaces the stored one under a new rowid, and SQLite
// reports no deletion of the old one; removed again before the lists look, the
// new rowid is all they hear of. The task must still leave them.
TEST_F(IncrementalTaskListsTest, ARowReplacedAndRemovedBeforeTheListsLookLeavesThem)
{
    addTask(QStringLiteral("a"));
    addTask(QStringLiteral("b"));
    const LiveTaskList inbox = tasks().watchInbox();
    const LiveTaskCount count = tasks().watchCount(TaskFilter::inbox());
    drainEvents();
    ASSERT_EQ(valueOf(inbox).size(), 2);
    const QJsonObject fromServer{{QStringLiteral("title"), QStringLiteral("С сервера")},
                                 {QStringLiteral("priority"), 4},
                                 {QStringLiteral("is_completed"), 0},
                                 {QStringLiteral("is_archived"), 0},
                                 {QStringLiteral("sort_order"), 0},
                                 {QStringLiteral("created_at"), m_now.toMSecsSinceEpoch()},
                                 {QStringLiteral("updated_at"), m_now.toMSecsSinceEpoch()},
                                 {QStringLiteral("revision"), 2}};
    sync().applyDownloadedRows({{QStringLiteral("tasks"), QStringLiteral("a"), fromServer}});
    db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {QStringLiteral("a")});
    drainEvents();
    ASSERT_EQ(valueOf(inbox).size(), 1);
    EXPECT_EQ(valueOf(inbox).front().id, QStringLiteral("b"));
    EXPECT_EQ(count->value().value(), 1);
}

// A database only in memory has no file another connection could read: the rows
// are read where they are asked for, as before.
TEST_F(IncrementalTaskListsTest, AMemoryDatabaseReadsItsRowsWhereTheyAreAskedFor)
{
    addTask(QStringLiteral("a"));
    const std::shared_ptr<TaskRowMirror> rows = tasks().rowMirror();
    rows->loadInBackground();
    EXPECT_FALSE(rows->isLoading());
    const LiveTaskList inbox = tasks().watchInbox();
    drainEvents();
    ASSERT_TRUE(inbox->value().hasData());
    EXPECT_EQ(inbox->value().value().size(), 1);
}

} // namespace
} // namespace korvane::test
