/*
 * Checks which tasks and labels the task DAO returns, and in what order, against rows planted
 * directly in the database. One group of tests shares a fixed set of tasks around a fixed "now"
 * and compares whole lists of ids; the other starts without tasks and builds what each test needs.
 * Live queries are read through valueOf, which lets pending refreshes run first. Several tests
 * also compare the in-memory copy of the rows with the database, and trace SQL statements to prove
 * that certain reads do not happen.
 */
#include "database/daos/mirrored_task_label_names.h"
#include "database/daos/task_dao_test_support.h"
#include "database/daos/task_row_mirror.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace korvane {
namespace {

using test::TaskDaoFixture;

// Wednesday 13 March 2024, noon, Berlin.
const QDate kToday(2024, 3, 13);
// Built without a zone, so it is local time, and the day boundaries in the tests are those of the
// local calendar.
const QDateTime kNow(kToday, QTime(12, 0));

// Moves by calendar days from kToday, then sets the clock time: on(-1, 18) is 12 March at 18:00,
// and on(0) is midnight at the start of 13 March.
QDateTime on(int dayOffset, int hour = 0, int minute = 0)
{
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute));
}

// One shared set of tasks that every list query is judged on. Ids say what matters
// about each; created_at rises with the position, so later rows are newer.
class TaskQueriesTest : public TaskDaoFixture
{
protected:
    void SetUp() override
    {
        int position = 0;
        // Gives each task a creation time one minute after the previous one, starting at 00:01
        // thirty days back. The edit runs last, so a row can replace these defaults, as the two
        // p1-today rows do with createdAt.
        const auto add = [&](const QString& id, const std::function<void(TasksCompanion&)>& edit) {
            addTask(id, [&](TasksCompanion& task) {
                task.createdAt = on(-30).addSecs(60 * ++position);
                task.updatedAt = on(-30);
                edit(task);
            });
        };
        const QString work = QStringLiteral("work");

        add("p1-undated", [](TasksCompanion& t) { t.priority = 1; });
        // This row and the next agree in priority and due time and differ in creation: five days
        // ago against one day ago. The newer one is expected first.
        add("p1-today-old", [](TasksCompanion& t) { t.priority = 1; t.dueDate = on(0, 9); t.createdAt = on(-5); });
        add("p1-today-new", [](TasksCompanion& t) { t.priority = 1; t.dueDate = on(0, 9); t.createdAt = on(-1); });
        add("p1-today-sorted-last", [](TasksCompanion& t) { t.priority = 1; t.dueDate = on(0, 9); t.sortOrder = 5; });
        add("p2-tomorrow", [&](TasksCompanion& t) { t.priority = 2; t.dueDate = on(1, 10); t.projectId = work; });
        add("p3-yesterday", [&](TasksCompanion& t) {
            t.priority = 3;
            t.dueDate = on(-1, 18);
            t.projectId = work;
            t.assigneeUserId = QStringLiteral("u1");
        });
        // The rows from here to deadline-yesterday-undated pair a due date with a deadline on
        // different days. They show that a due date of today or earlier decides the list, while a
        // deadline can pull in a task that is undated or due later.
        add("deadline-today-undated", [](TasksCompanion& t) { t.deadline = on(0, 17); t.assigneeUserId = QStringLiteral("u1"); });
        add("deadline-today-due-tomorrow", [&](TasksCompanion& t) { t.dueDate = on(1); t.deadline = on(0, 18); t.projectId = work; });
        add("deadline-today-due-yesterday", [](TasksCompanion& t) { t.dueDate = on(-1); t.deadline = on(0, 18); });
        // Due at exactly 00:00 today, which tests the inclusive lower edge of the day; the passed
        // deadline must not move it to the overdue list.
        add("due-today-deadline-yesterday", [](TasksCompanion& t) { t.dueDate = on(0); t.deadline = on(-1, 12); });
        add("deadline-yesterday-undated", [](TasksCompanion& t) { t.deadline = on(-1, 12); });
        add("done-today", [](TasksCompanion& t) {
            t.priority = 1;
            t.dueDate = on(0, 8);
            t.isCompleted = true;
            t.completedAt = on(0, 10);
        });
        add("done-today-later", [&](TasksCompanion& t) {
            t.priority = 2;
            t.isCompleted = true;
            t.completedAt = on(0, 11);
            t.projectId = work;
        });
        // Completed one minute before midnight, so it belongs to yesterday's completed list and
        // must be absent from today's.
        add("done-yesterday-late", [](TasksCompanion& t) { t.isCompleted = true; t.completedAt = on(-1, 23, 59); });
        // Completed today but archived, so it is missing from the completed list and appears in
        // the archive. Its later updatedAt puts it ahead of archived-open there.
        add("done-today-archived", [](TasksCompanion& t) {
            t.isCompleted = true;
            t.completedAt = on(0, 9);
            t.isArchived = true;
            t.updatedAt = on(0, 9, 30);
        });
        add("archived-open", [](TasksCompanion& t) { t.dueDate = on(0, 9); t.isArchived = true; t.updatedAt = on(-2); });
        // Carries a priority, a due time, a reminder and, below, a label, so that it would qualify
        // for many lists if deletedAt were ignored.
        add("deleted", [](TasksCompanion& t) {
            t.priority = 1;
            t.dueDate = on(0, 9);
            t.reminderAt = on(0, 8);
            t.deletedAt = on(-1);
        });

        // The label is also linked to a completed and a deleted task, so the label query has to
        // filter by state and not just follow links.
        m_label = addLabel(QStringLiteral("Дом"));
        for (const char* id : {"p1-today-old", "p1-today-new", "done-today", "deleted"})
            link(QString::fromLatin1(id), m_label);
    }

    QString m_label;
};

TEST_F(TaskQueriesTest, EachListHasItsRowsInItsOrder)
{
    // The query sits in a function so that it is created inside the loop, under the trace that
    // names the failing case.
    struct Case
    {
        const char* name;
        std::function<LiveTaskList()> watch;
        QStringList expected;
    };
    // The expected orders put lower priority numbers first, undated tasks before dated ones within
    // a priority, then earlier due times, and newer rows first among equals. For example,
    // done-today (priority 1, due 08:00) comes after p1-undated and before the 09:00 rows. Tasks
    // without a set priority come last. The archive and the completed lists instead start with the
    // latest change or completion.
    const QList<Case> cases{
        {"all open", [&] { return tasks().watchAllOpen(); },
         {"p1-undated", "p1-today-new", "p1-today-old", "p1-today-sorted-last", "p2-tomorrow", "p3-yesterday",
          "deadline-yesterday-undated", "deadline-today-undated", "deadline-today-due-yesterday",
          "due-today-deadline-yesterday", "deadline-today-due-tomorrow"}},
        {"all open with completed", [&] { return tasks().watchAllOpen(true); },
         {"p1-undated", "done-today", "p1-today-new", "p1-today-old", "p1-today-sorted-last", "done-today-later",
          "p2-tomorrow", "p3-yesterday", "done-yesterday-late", "deadline-yesterday-undated", "deadline-today-undated",
          "deadline-today-due-yesterday", "due-today-deadline-yesterday", "deadline-today-due-tomorrow"}},
        {"all visible", [&] { return tasks().watchAllVisible(); },
         {"p1-undated", "done-today", "p1-today-new", "p1-today-old", "p1-today-sorted-last", "done-today-later",
          "p2-tomorrow", "p3-yesterday", "done-yesterday-late", "deadline-yesterday-undated", "deadline-today-undated",
          "deadline-today-due-yesterday", "due-today-deadline-yesterday", "deadline-today-due-tomorrow"}},
        {"inbox", [&] { return tasks().watchInbox(); },
         {"p1-undated", "p1-today-new", "p1-today-old", "p1-today-sorted-last", "deadline-yesterday-undated",
          "deadline-today-undated", "deadline-today-due-yesterday", "due-today-deadline-yesterday"}},
        {"inbox with completed", [&] { return tasks().watchInbox(true); },
         {"p1-undated", "done-today", "p1-today-new", "p1-today-old", "p1-today-sorted-last", "done-yesterday-late",
          "deadline-yesterday-undated", "deadline-today-undated", "deadline-today-due-yesterday",
          "due-today-deadline-yesterday"}},
        {"project", [&] { return tasks().watchProject(QStringLiteral("work")); },
         {"p2-tomorrow", "p3-yesterday", "deadline-today-due-tomorrow"}},
        {"project with completed", [&] { return tasks().watchProject(QStringLiteral("work"), true); },
         {"done-today-later", "p2-tomorrow", "p3-yesterday", "deadline-today-due-tomorrow"}},
        {"today: midnight in, next midnight out", [&] { return tasks().watchToday(kNow); },
         {"p1-today-new", "p1-today-old", "p1-today-sorted-last", "due-today-deadline-yesterday"}},
        {"today with deadlines", [&] { return tasks().watchToday(kNow, true); },
         {"p1-today-new", "p1-today-old", "p1-today-sorted-last", "deadline-today-undated",
          "due-today-deadline-yesterday", "deadline-today-due-tomorrow"}},
        {"today from the day's last millisecond", [&] { return tasks().watchToday(on(1).addMSecs(-1)); },
         {"p1-today-new", "p1-today-old", "p1-today-sorted-last", "due-today-deadline-yesterday"}},
        {"overdue", [&] { return tasks().watchOverdue(kNow); }, {"p3-yesterday", "deadline-today-due-yesterday"}},
        {"overdue with deadlines", [&] { return tasks().watchOverdue(kNow, true); },
         {"p3-yesterday", "deadline-yesterday-undated", "deadline-today-due-yesterday"}},
        {"upcoming: today's tasks too", [&] { return tasks().watchUpcoming(kNow); },
         {"p1-today-new", "p1-today-old", "p1-today-sorted-last", "p2-tomorrow", "due-today-deadline-yesterday",
          "deadline-today-due-tomorrow"}},
        {"assigned", [&] { return tasks().watchAssignedTo(QStringLiteral("u1")); }, {"p3-yesterday", "deadline-today-undated"}},
        {"by label: open ones only", [&] { return tasks().watchByLabel(m_label); }, {"p1-today-new", "p1-today-old"}},
        {"archived, latest change first", [&] { return tasks().watchArchived(); }, {"done-today-archived", "archived-open"}},
        {"completed today, archived left out", [&] { return tasks().watchCompletedOn(kNow); }, {"done-today-later", "done-today"}},
        {"completed yesterday", [&] { return tasks().watchCompletedOn(on(-1, 6)); }, {"done-yesterday-late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares ordered lists, so a row in the wrong place fails just as a missing or extra one
        // does.
        EXPECT_EQ(idsOf(valueOf(c.watch())), c.expected);
    }
}

// One-shot and live lookups must agree: a deleted task reads as absent, exactly like an unknown
// id, while an archived one is still found.
TEST_F(TaskQueriesTest, FindByIdHidesDeletedAndKeepsArchived)
{
    EXPECT_FALSE(tasks().findById(QStringLiteral("deleted")));
    EXPECT_FALSE(tasks().findById(QStringLiteral("missing")));
    ASSERT_TRUE(tasks().findById(QStringLiteral("archived-open")));
    EXPECT_EQ(tasks().findById(QStringLiteral("archived-open"))->dueDate, on(0, 9));

    EXPECT_FALSE(valueOf(tasks().watchById(QStringLiteral("deleted"))));
    const auto archived = valueOf(tasks().watchById(QStringLiteral("archived-open")));
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->id, QStringLiteral("archived-open"));
}

// The in-memory answer is the query's, row for row, and is given only while open lists
// keep the copy of the rows; a write after the copy was made shows at once.
TEST_F(TaskQueriesTest, ProjectTasksFromTheMirrorMatchTheQuery)
{
    const QString work = QStringLiteral("work");
    // Nobody holds the mirror yet, so there is no answer from memory; an empty optional means "ask
    // the database", not "no tasks".
    EXPECT_FALSE(tasks().projectTasksFromMirror(work, true));

    // Holding this pointer keeps the copy of the rows alive for the rest of the test.
    const std::shared_ptr<TaskRowMirror> held = tasks().rowMirror();
    held->catchUp();
    // Written after catchUp, with no second call here, so the mirror has to notice the change by
    // itself when asked.
    addTask(QStringLiteral("p1-added-later"), [&](TasksCompanion& t) {
        t.priority = 1;
        t.projectId = work;
    });
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed);
        const auto fromMirror = tasks().projectTasksFromMirror(work, completed);
        ASSERT_TRUE(fromMirror);
        const QList<TaskEntry> queried = tasks().projectTasks(work, completed);
        EXPECT_EQ(*fromMirror, queried);
        // Guards the comparison above: two lists that both lacked the late row would be equal too.
        EXPECT_TRUE(std::any_of(queried.cbegin(), queried.cend(), [](const TaskEntry& task) { return task.id == "p1-added-later"; }));
    }
}

// Collects the SQL text of each statement that starts on the connection while the work runs.
// SQLite keeps one trace callback per connection, so this replaces any trace already set. The work
// has to do its reading before it returns; whatever runs later is not recorded.
QStringList statementsDuring(Connection& connection, const std::function<void()>& work)
{
    QStringList statements;
    // The callback must be a plain function pointer, so the lambda captures nothing and receives
    // the list through the context argument. The text is the unexpanded SQL, with placeholders in
    // place of bound values.
    sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_STMT, [](unsigned, void* list, void*, void* text) {
        static_cast<QStringList*>(list)->append(QString::fromUtf8(static_cast<const char*>(text)));
        return 0;
    }, &statements);
    work();
    // The callback holds the address of the local list, so it has to be removed before the list
    // goes out of scope.
    sqlite3_trace_v2(connection.handle(), 0, nullptr, nullptr);
    return statements;
}

// Many ids at once give what each id alone gives. With the rows in memory nothing is
// read from the file for them, a write committed after the copy was made shows, and
// inside a transaction its own uncommitted write is seen.
TEST_F(TaskQueriesTest, FindByIdsAnswersAsFindByIdWithoutReadingTheTasks)
{
    // Mixes an open, a deleted, an unknown, an archived and a completed task, so that each rule of
    // the single lookup is also tried in the bulk one.
    QStringList ids{"p1-today-new", "deleted", "missing", "archived-open", "done-today"};
    // Builds the expected answer from single lookups in the order of the ids, skipping those not
    // found. It captures ids by reference, so the id appended later is included in the second
    // comparison.
    const auto oneByOne = [&] {
        QList<TaskEntry> found;
        for (const QString& id : std::as_const(ids)) {
            if (const auto task = tasks().findById(id))
                found << *task;
        }
        return found;
    };
    EXPECT_EQ(tasks().findByIds(ids), oneByOne()) << "no copy in memory";

    const std::shared_ptr<TaskRowMirror> held = tasks().rowMirror();
    held->catchUp();
    addTask(QStringLiteral("p1-added-later"));
    ids << QStringLiteral("p1-added-later");
    // Brings the copy up to date before tracing starts; otherwise the refresh for the added task
    // could itself read the table and be counted.
    held->catchUp();
    QList<TaskEntry> found;
    // Just the bulk lookup is traced. The single lookups it is compared with run afterwards,
    // outside the trace.
    const QStringList statements = statementsDuring(db().connection(), [&] { found = tasks().findByIds(ids); });
    EXPECT_EQ(found, oneByOne());
    // Six ids are asked for; "deleted" and "missing" drop out and four remain. This also rules out
    // two empty lists matching each other.
    EXPECT_EQ(found.size(), 4);
    for (const QString& statement : statements)
        EXPECT_FALSE(statement.contains(QLatin1String("\"tasks\""))) << statement.toStdString();

    db().transaction([&] {
        // Raw SQL changes the row behind the DAO's back and is not yet committed, so a title taken
        // from the older in-memory copy would fail here.
        db().connection().execute(QStringLiteral("UPDATE tasks SET title = 'Переименована' WHERE id = 'p1-today-new'"));
        const QList<TaskEntry> inside = tasks().findByIds({QStringLiteral("p1-today-new")});
        ASSERT_EQ(inside.size(), 1);
        EXPECT_EQ(inside.first().title, QStringLiteral("Переименована"));
    });
}

// A downloaded integer beyond the 64-bit range is stored as a real number: the list,
// the in-memory copy and the single-row read all give the same number for it.
TEST_F(TaskQueriesTest, AnIntegerBeyondTheRangeReadsAlikeOnEveryPath)
{
    const QString id = QStringLiteral("huge-order");
    addTask(id);
    const std::shared_ptr<TaskRowMirror> held = tasks().rowMirror();
    // A signed 64-bit integer ends near 9.22e18, so 1e20 and -1e20 lie beyond either end and must
    // read as the largest and the smallest value.
    const struct {
        const char* stored;
        qint64 read;
    } cases[] = {{"1e20", std::numeric_limits<qint64>::max()}, {"-1e20", std::numeric_limits<qint64>::min()}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        // The number is pasted into the SQL as a literal because a bound qint64 could not carry
        // it.
        db().connection().execute(QStringLiteral("UPDATE tasks SET sort_order = %1 WHERE id = '%2'")
                                      .arg(QLatin1String(stored), id));
        const auto single = tasks().findById(id);
        ASSERT_TRUE(single);
        const QList<TaskEntry> listed = tasks().allOpen();
        const auto inList = std::find_if(listed.cbegin(), listed.cend(), [&](const TaskEntry& t) { return t.id == id; });
        ASSERT_NE(inList, listed.cend());
        // Held at the nearest end of the range, as SQLite itself reads it.
        EXPECT_EQ(single->sortOrder, read);
        EXPECT_EQ(inList->sortOrder, read);
        // The row was changed by raw SQL after the copy was taken, so the copy is refreshed before
        // its value is compared.
        held->catchUp();
        const auto fromMirror = tasks().projectTasksFromMirror(QString(), false);
        if (fromMirror) {
            for (const TaskEntry& task : *fromMirror) {
                if (task.id == id)
                    EXPECT_EQ(task.sortOrder, single->sortOrder);
            }
        }
    }
}

TEST_F(TaskQueriesTest, OneShotReadsForAlertsAndCounts)
{
    // Sorted here because the order of the result is not part of the check. Equal times must not
    // be merged: three open tasks are due today at 09:00 and all three are expected. Completed,
    // archived and deleted tasks add nothing.
    QList<QDateTime> dueDates = tasks().openDueDates();
    std::sort(dueDates.begin(), dueDates.end());
    EXPECT_EQ(dueDates, (QList<QDateTime>{on(-1), on(-1, 18), on(0), on(0, 9), on(0, 9), on(0, 9), on(1), on(1, 10)}));

    // Finished, archived or deleted, and still carrying a time; done ones without
    // any time stay out.
    QStringList inactive = idsOf(tasks().notifiableInactiveTasks());
    // done-today qualifies through its due time, while done-today-later, done-yesterday-late and
    // done-today-archived have neither due date, deadline nor reminder.
    inactive.sort();
    EXPECT_EQ(inactive, (QStringList{"archived-open", "deleted", "done-today"}));
}

TEST_F(TaskQueriesTest, LabelsOfTasks)
{
    // The task gets its labels in the order Дом, zeta, Акция, which differs from the expected
    // order, so returning them as linked would fail.
    const QString work = addLabel(QStringLiteral("Акция"));
    const QString latin = addLabel(QStringLiteral("zeta"));
    link(QStringLiteral("p1-today-old"), latin);
    link(QStringLiteral("p1-today-old"), work);

    // Byte order of the stored text: Latin before Cyrillic, А before Д.
    EXPECT_EQ(labelNamesOf(QStringLiteral("p1-today-old")), (QStringList{"zeta", "Акция", "Дом"}));

    // The same id is passed twice; its labels must not be doubled and the map still has one key
    // for it.
    const auto byTask = tasks().labelsForTasks({"p1-today-old", "p1-today-new", "p1-today-old", "p1-undated"});
    EXPECT_EQ(byTask.size(), 2) << "repeated ids once, tasks without labels have no key";
    EXPECT_EQ(byTask.value(QStringLiteral("p1-today-new")).size(), 1);
    // No ids at all is valid input and gives an empty map, as do ids that have no labels or no
    // task.
    EXPECT_TRUE(tasks().labelsForTasks({}).isEmpty());
    EXPECT_TRUE(tasks().labelsForTasks({"p1-undated", "missing"}).isEmpty());

    QList<LabelEntry> forTask = valueOf(tasks().watchLabelsForTask(QStringLiteral("p1-today-old")));
    ASSERT_EQ(forTask.size(), 3);
    EXPECT_EQ(forTask.first().name, QStringLiteral("zeta"));

    // Deleted tasks keep their names: the map reads only the link tables.
    const auto names = valueOf(tasks().watchAllTaskLabelNames());
    EXPECT_EQ(names.value(QStringLiteral("p1-today-old")), (QStringList{"zeta", "Акция", "Дом"}));
    EXPECT_EQ(names.value(QStringLiteral("deleted")), QStringList{"Дом"});
    EXPECT_FALSE(names.contains(QStringLiteral("p1-undated")));
}

TEST_F(TaskQueriesTest, ListsRunAgainAfterWritesToTheTablesTheyRead)
{
    // The three queries are held across the writes below, so each later value comes from a refresh
    // of the same query and not from a new one.
    const auto today = tasks().watchToday(kNow);
    const auto byLabel = tasks().watchByLabel(m_label);
    const auto labelsOfTask = tasks().watchLabelsForTask(QStringLiteral("p1-undated"));
    EXPECT_EQ(valueOf(today).size(), 4);

    // Completing p1-today-new takes it out of today's list, and a due time of 07:00 brings
    // p1-undated in ahead of the 09:00 rows. The list still has four entries, so the ids are
    // compared rather than the size.
    tasks().toggleTask(QStringLiteral("p1-today-new"), true);
    tasks().updateTaskDetails(QStringLiteral("p1-undated"), {.dueDate = on(0, 7)});
    EXPECT_EQ(idsOf(valueOf(today)), (QStringList{"p1-undated", "p1-today-old", "p1-today-sorted-last", "due-today-deadline-yesterday"}));

    // Labels are given by name. The name of an existing label has to resolve to that label, or the
    // task would not appear in the list watched by m_label.
    tasks().setTaskLabels(QStringLiteral("p1-undated"), {"Дом"});
    EXPECT_EQ(idsOf(valueOf(byLabel)), (QStringList{"p1-undated", "p1-today-old"}));
    ASSERT_EQ(valueOf(labelsOfTask).size(), 1);

    // Deleting the label must reach both queries, although no task row is written.
    labels().deleteLabel(m_label);
    EXPECT_TRUE(valueOf(byLabel).isEmpty());
    EXPECT_TRUE(valueOf(labelsOfTask).isEmpty());
}

// Shares the helpers but not the prepared tasks, so a test's counts and comparisons cover just the
// rows it adds.
class TaskDaoTest : public TaskDaoFixture
{
};

// The names change only with the labels table: a link edit takes the names held and
// reads no label; a change of the labels reads them again.
TEST_F(TaskDaoTest, ALinkEditReadsNoLabelNameOnlyAChangeOfTheLabelsDoes)
{
    addTask(QStringLiteral("a"));
    addTask(QStringLiteral("b"));
    const QString work = addLabel(QStringLiteral("работа"));
    link(QStringLiteral("a"), work);
    const auto names = tasks().watchAllTaskLabelNames();
    // Does the first full read before tracing, so that the traces below see refreshes alone.
    valueOf(names);
    // Recognises the read of the labels by a fragment of its SQL. If that query were reworded, the
    // zero below would hold for the wrong reason, but the later expectation of exactly one read
    // would fail.
    const auto labelReads = [](const QStringList& statements) {
        return std::count_if(statements.cbegin(), statements.cend(),
                             [](const QString& sql) { return sql.contains(QStringLiteral("FROM labels ORDER BY")); });
    };

    // The value is fetched inside the traced work because the refresh runs when events are
    // drained; fetched later, its statements would be missed.
    const QStringList linking = statementsDuring(db().connection(), [&] {
        link(QStringLiteral("b"), work);
        valueOf(names);
    });
    EXPECT_EQ(labelReads(linking), 0) << linking.join(u'\n').toStdString();
    EXPECT_EQ(valueOf(names).value(QStringLiteral("b")), QStringList{QStringLiteral("работа")});

    const QStringList renaming = statementsDuring(db().connection(), [&] {
        renameLabel(work, QStringLiteral("дом"));
        valueOf(names);
    });
    EXPECT_EQ(labelReads(renaming), 1);
    // The map kept up to date step by step must equal one read afresh from the database.
    EXPECT_EQ(valueOf(names), readTaskLabelNames(db().connection()));
    EXPECT_EQ(valueOf(names).value(QStringLiteral("a")), QStringList{QStringLiteral("дом")});
}

// Tasks with the same labels share one list of names (a list per task is most of
// what the table would hold at 100,000 tasks); a rename still reaches each of them.
TEST_F(TaskDaoTest, TasksWithTheSameLabelsShareOneListOfNames)
{
    const QString work = addLabel(QStringLiteral("работа"));
    const QString home = addLabel(QStringLiteral("дом"));
    // Makes two groups: a and b carry one label, c and d carry two. Sharing is expected within
    // each group.
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
        addTask(id);
    link(QStringLiteral("a"), work);
    link(QStringLiteral("b"), work);
    for (const QString& id : {QStringLiteral("c"), QStringLiteral("d")}) {
        link(id, work);
        link(id, home);
    }
    const auto names = tasks().watchAllTaskLabelNames();
    // Compares the addresses of the list data, since copies of a QStringList share one buffer
    // until one is changed, while equal lists built separately have different buffers. Two ids
    // missing from the map would also compare equal, which the check against the fresh read rules
    // out.
    const auto shared = [&](const QString& first, const QString& second) {
        const QHash<QString, QStringList> held = valueOf(names);
        return held.value(first).constData() == held.value(second).constData();
    };
    // The first pass checks the map as read and then renames the label; the second checks that the
    // refreshed lists are still shared. The rename that ends the second pass writes the same name
    // again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "as read" : "after a rename");
        EXPECT_EQ(valueOf(names), readTaskLabelNames(db().connection()));
        EXPECT_TRUE(shared(QStringLiteral("a"), QStringLiteral("b")));
        EXPECT_TRUE(shared(QStringLiteral("c"), QStringLiteral("d")));
        renameLabel(work, QStringLiteral("учёба"));
    }
    EXPECT_EQ(valueOf(names).value(QStringLiteral("c")), (QStringList{QStringLiteral("дом"), QStringLiteral("учёба")}));
}

// The local day runs from midnight to the next midnight, however long it is.
TEST_F(TaskDaoTest, DaysOfClockChangeFollowTheCalendar)
{
    const QDate springForward(2024, 3, 31); // 23 hours in Berlin
    const QDate fallBack(2024, 10, 27); // 25 hours
    // Makes sure the local zone really has these clock changes; in another zone the cases below
    // would prove nothing. Counting 24 hours from midnight would end the short day at 01:00 on 1
    // April and take in 00:30, and would end the long day at 23:00 and lose 23:30.
    ASSERT_EQ(springForward.startOfDay().secsTo(springForward.addDays(1).startOfDay()), 23 * 3600);
    ASSERT_EQ(fallBack.startOfDay().secsTo(fallBack.addDays(1).startOfDay()), 25 * 3600);

    struct Case
    {
        const char* name;
        QDate day;
        std::optional<QDateTime> due;
        std::optional<QDateTime> deadline;
        std::optional<QDateTime> completedAt;
        // These four flags say whether the task is expected in each list when it is asked for at
        // noon of the given day.
        bool today;
        bool todayWithDeadlines;
        bool overdueWithDeadlines;
        bool completedThatDay;
    };
    const auto at = [](const QDate& date, int hour, int minute = 0) { return QDateTime(date, QTime(hour, minute)); };
    // Covers both edges of each day, and how deadlines act there: a task due at 23:30 today
    // ignores its passed deadline, while one due at 00:30 tomorrow becomes overdue because of it.
    const QList<Case> cases{
        {"23-hour day: 00:30 next day is tomorrow", springForward, at(springForward.addDays(1), 0, 30), {}, {},
         false, false, false, false},
        {"23-hour day: 23:30 is today", springForward, at(springForward, 23, 30), {}, {}, true, true, false, false},
        {"25-hour day: 23:30 is today", fallBack, at(fallBack, 23, 30), {}, {}, true, true, false, false},
        {"25-hour day: next midnight is tomorrow", fallBack, fallBack.addDays(1).startOfDay(), {}, {},
         false, false, false, false},
        {"25-hour day: deadline at 23:30 pulls an undated task in", fallBack, {}, at(fallBack, 23, 30), {},
         false, true, false, false},
        {"25-hour day: due 23:30 with a passed deadline stays today", fallBack, at(fallBack, 23, 30),
         at(fallBack.addDays(-1), 12), {}, true, true, false, false},
        {"23-hour day: due 00:30 next day with a passed deadline is overdue", springForward,
         at(springForward.addDays(1), 0, 30), at(springForward.addDays(-1), 12), {}, false, false, true, false},
        {"25-hour day: completed 23:30", fallBack, {}, {}, at(fallBack, 23, 30), false, false, false, true},
        {"23-hour day: completed 00:30 next day", springForward, {}, {}, at(springForward.addDays(1), 0, 30),
         false, false, false, false},
    };

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("case-%1").arg(++n);
        addTask(id, [&](TasksCompanion& task) {
            task.dueDate = c.due;
            task.deadline = c.deadline;
            if (c.completedAt) {
                task.isCompleted = true;
                task.completedAt = c.completedAt;
            }
        });
        // Noon lies well away from the night-time clock change, so it names the day without
        // ambiguity.
        const QDateTime noon(c.day, QTime(12, 0));
        EXPECT_EQ(idsOf(valueOf(tasks().watchToday(noon))).contains(id), c.today);
        EXPECT_EQ(idsOf(valueOf(tasks().watchToday(noon, true))).contains(id), c.todayWithDeadlines);
        EXPECT_EQ(idsOf(valueOf(tasks().watchOverdue(noon, true))).contains(id), c.overdueWithDeadlines);
        EXPECT_EQ(idsOf(valueOf(tasks().watchCompletedOn(noon))).contains(id), c.completedThatDay);
        // Removes the row so that the next case runs against an empty list of tasks again.
        db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {id});
    }
}

TEST_F(TaskDaoTest, LabelsForManyTasksStayWithinTheVariableLimit)
{
    // The limit of older SQLite builds; one statement with every id would exceed it.
    sqlite3_limit(db().connection().handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 999);
    const QString label = addLabel(QStringLiteral("Много"));
    QStringList ids;
    // One transaction around the 2500 inserts avoids a commit for each row, which would make the
    // test slow.
    db().transaction([&] {
        for (int i = 0; i < 2500; ++i) {
            const QString id = QStringLiteral("t%1").arg(i);
            addTask(id);
            // Links t0, t10 and so on up to t2490, which makes 250 labelled tasks.
            if (i % 10 == 0)
                link(id, label);
            ids << id;
        }
    });

    // With at most 999 variables per statement, 2500 ids need at least three statements, whose
    // results have to be merged into one map.
    const auto byTask = tasks().labelsForTasks(ids);
    EXPECT_EQ(byTask.size(), 250);
    // This id is near the end of the list, so it shows that the later groups of ids are read as
    // well as the first.
    EXPECT_EQ(byTask.value(QStringLiteral("t2490")).value(0).name, QStringLiteral("Много"));
}

} // namespace
} // namespace korvane
