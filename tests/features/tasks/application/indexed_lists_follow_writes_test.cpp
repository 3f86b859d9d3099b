// The saved filters' and the search's live results, kept from the index of visible
// tasks by testing only the tasks a write changed, equal a fresh evaluation of every
// stored task after each kind of write: rows entering and leaving by date, label,
// priority, project, completion, text, and downloads of many rows from another
// connection (the sync layer's), up to more than the rows read one by one.
#include "database/daos/parallel_connections.h"
#include "database/daos/task_list_change.h"
#include "database/daos/task_order_key.h"
#include "database/daos/task_row_mirror.h"
#include "database/database_providers.h"
#include "database/sync/row_change_log.h"
#include "database/sync/table_change_watcher.h"
#include "features/filters/domain/filter_evaluator.h"
#include "features/filters/domain/filter_query_parser.h"
#include "features/search/application/search_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/visible_task_index.h"
#include "shared/providers/provider_scope.h"
#include "support/task_rows_read_again.h"
#include "support/temp_database.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane::test {
namespace {

// 120 is a common multiple of 3, 4, 5, 6 and 8, the steps by which the fixture spreads dates,
// priorities, titles, completion and projects, so each combination those steps can give occurs
// exactly once. The writes below name rows up to t0109: with fewer than 110 tasks some of them
// would match no row.
constexpr int kFollowedTasks = 120;

// Pads the number to four digits, so that ids sort as text in the order of their numbers: 7 gives
// "t0007", 110 gives "t0110".
QString followedTaskId(int i)
{
    return QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0'));
}

// What a list over all visible tasks must hold, worked out from the stored rows alone.
class FreshEvaluation
{
public:
    // Reads everything once, here. The object is a snapshot, so it has to be built after the write
    // under test and does not follow later ones.
    explicit FreshEvaluation(KorvaneDatabase& db)
    {
        // The two conditions define a visible task for the whole comparison: a deleted or archived
        // row is in no expected list, whatever its text or priority.
        m_tasks = db.select(db.tasks(), QStringLiteral("WHERE deleted_at IS NULL AND is_archived = 0"));
        std::sort(m_tasks.begin(), m_tasks.end(),
                  [](const TaskEntry& a, const TaskEntry& b) { return TaskOrderKey::of(a) < TaskOrderKey::of(b); });
        m_labels = db.taskDao().allTaskLabelNames();
        for (const ProjectEntry& project : db.select(db.projects()))
            m_projects.insert(project.id, project.name);
    }

    // Passes an empty function as the extra condition, which matching() takes as "no further
    // test".
    QStringList filtered(const QString& text) const { return matching(FilterQueryParser().parse(text), {}); }

    // Every visible task, in the open-task order.
    QStringList visible() const
    {
        QStringList ids;
        for (const TaskEntry& task : m_tasks)
            ids << task.id;
        return ids;
    }

    // Splits the typed text as the parser does: the conditions it recognises go into the query,
    // and what remains is looked for as plain text. Both parts must hold for a task to be
    // expected.
    QStringList searched(const QString& text, SearchCompletionFilter segment) const
    {
        const FilterQueryParseResult parsed = FilterQueryParser().parseWithRemainder(text, std::nullopt);
        const QString needle = parsed.remainder.trimmed().toLower();
        // A query that itself says something about completion overrides the chosen segment;
        // otherwise the segment would filter a second time and could contradict the typed
        // condition.
        const bool segmentCounts = !parsed.query.completed;
        return matching(parsed.query, [&](const TaskEntry& task) {
            if (segmentCounts && segment == SearchCompletionFilter::Active && task.isCompleted)
                return false;
            if (segmentCounts && segment == SearchCompletionFilter::Completed && !task.isCompleted)
                return false;
            // An empty needle lets each task through, so a query made of conditions alone still
            // finds tasks. A missing note counts as empty text. Both sides are lower-cased, so
            // "молоко" finds "Купить МОЛОКО 5".
            return needle.isEmpty() || task.title.toLower().contains(needle) || task.note.value_or(QString()).toLower().contains(needle);
        });
    }

private:
    // Walks the already sorted tasks and only leaves some out, so the result keeps the open-task
    // order and a comparison of id lists checks the order as well as the membership.
    QStringList matching(const FilterQuery& query, const std::function<bool(const TaskEntry&)>& also) const
    {
        QStringList ids;
        for (const TaskEntry& task : m_tasks) {
            // A task whose project id has no stored project is evaluated as a task without a
            // project, not as one with an empty name.
            const std::optional<QString> project = task.projectId && m_projects.contains(*task.projectId)
                ? std::optional(m_projects.value(*task.projectId))
                : std::nullopt;
            if ((!also || also(task))
                && FilterEvaluator().matches(query, task, std::nullopt, m_labels.value(task.id), project, QDate::currentDate()))
                ids << task.id;
        }
        return ids;
    }

    QList<TaskEntry> m_tasks;
    QHash<QString, QStringList> m_labels;
    QHash<QString, QString> m_projects;
};

// Gives the ids in the list's own order. A list that has no data yet reads as empty, so callers
// settle first; otherwise a loading list would equal an empty expectation.
QStringList listedIds(const std::shared_ptr<TaskListProvider>& list)
{
    QStringList ids;
    if (list->value().hasData()) {
        for (const TaskEntry& task : list->value().value())
            ids << task.id;
    }
    return ids;
}

class IndexedListsFollowWritesTest : public ::testing::Test
{
protected:
    // Both databases open the same directory: a write through m_worker changes the rows that
    // m_window reads, but over a connection of its own.
    IndexedListsFollowWritesTest()
        : m_window(m_dir.path())
        , m_worker(m_dir.path())
    {
        KorvaneDatabase& db = *m_window.database;
        const QDateTime today(QDate::currentDate(), QTime(12, 0));
        db.transaction([&] {
            db.insert(db.projects(), ProjectsCompanion::insert(QStringLiteral("p-dacha"), QStringLiteral("Дача")));
            db.insert(db.projects(), ProjectsCompanion::insert(QStringLiteral("p-work"), QStringLiteral("Работа")));
            db.insert(db.labels(), LabelsCompanion::insert(QStringLiteral("l-home"), QStringLiteral("Дом")));
            db.insert(db.labels(), LabelsCompanion::insert(QStringLiteral("l-call"), QStringLiteral("Звонки")));
            for (int i = 0; i < kFollowedTasks; ++i) {
                // Each fifth title holds the searched word in capitals, so the "молоко" searches
                // find it only if they ignore case.
                TasksCompanion task = TasksCompanion::insert(followedTaskId(i), i % 5 == 0 ? QStringLiteral("Купить МОЛОКО %1").arg(i)
                                                                                           : QStringLiteral("Задача %1").arg(i));
                task.priority = qint64(1 + i % 4);
                // Here i % 6 is either 0 or 3, so a due date is two days ago (t0000) or tomorrow
                // (t0003). No task starts as due today, and that filter fills only through the
                // writes.
                if (i % 3 == 0)
                    task.dueDate = today.addDays(i % 6 - 2);
                // These rows have i % 4 == 1 and so priority 2, which lets the filter on project
                // and priority together find some: t0001 and t0009 go to p-dacha, t0005 and t0013
                // to p-work.
                if (i % 4 == 1)
                    task.projectId = i % 8 == 1 ? QStringLiteral("p-dacha") : QStringLiteral("p-work");
                // Gives rows found by their note alone, such as t0007, whose title is "Задача 7".
                if (i % 7 == 0)
                    task.note = QStringLiteral("спросить про молоко");
                // Completes t0005, t0011 and so on. None of these has a due date, since dates go
                // to multiples of 3.
                task.isCompleted = i % 6 == 5;
                db.insert(db.tasks(), task);
                // Links only l-home, to t0002, t0007 and so on. l-call starts without tasks, so
                // the list for it gains its first one through a later write.
                if (i % 5 == 2)
                    db.insert(db.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-%1").arg(i), followedTaskId(i),
                                                                           QStringLiteral("l-home")));
            }
        });
        // Must precede the first watch in a test: the providers then work on this window's
        // database, which the scope only points to.
        m_scope.overrideWithValue(databaseProvider, &db);
    }

    KorvaneDatabase& db() { return *m_window.database; }
    KorvaneDatabase& otherConnection() { return *m_worker.database; }

    // Lets the window's connection hear of the other connection's commits, and every
    // watched list run.
    void settle()
    {
        // Polled before the wait, so that the wait also covers the reads which another
        // connection's commit brings about.
        m_window.connection->changeWatcher().poll();
        EXPECT_TRUE(waitForTaskRowsReadAgain(db()));
    }

    // Writes only the fields set in the change; the others keep their stored values. Clearing a
    // field therefore takes an explicit null value, as the write that removes a due date does. The
    // first argument decides which connection commits.
    void updateTask(KorvaneDatabase& on, const QString& id, const TasksCompanion& change)
    {
        on.update(on.tasks(), change, QStringLiteral("id = ?1"), {id});
    }

    // Declared first and so destroyed last: the directory outlives both databases opened in it.
    TempDatabaseDir m_dir;
    FileDatabase m_window;
    FileDatabase m_worker;
    // Declared last and so destroyed first, while the database its override points to still
    // exists.
    ProviderScope m_scope;
};

// Opens the lists once and keeps them through a chain of writes, comparing after each. Every write
// starts from the rows the earlier ones left, so a list that went wrong at one step is usually
// caught there, and reordering the writes changes what they test.
TEST_F(IndexedListsFollowWritesTest, EveryWriteLeavesEachListEqualToAFreshEvaluation)
{
    const QDateTime today(QDate::currentDate(), QTime(9, 0));
    const QStringList filters{QStringLiteral("п1"),        QStringLiteral("без-даты"), QStringLiteral("выполнено:нет"),
                              QStringLiteral("сегодня"),   QStringLiteral("просрочено"), QStringLiteral("@дом"),
                              QStringLiteral("#дача п2"), QStringLiteral("@звонки выполнено:нет")};
    // The last search mixes a condition with text. No stored title holds "кефир" at first; t0001
    // has priority 2 and enters that list when the first write renames it, then leaves it when it
    // is completed.
    const QList<SearchQuery> searches{{QStringLiteral("молоко"), SearchCompletionFilter::Active},
                                      {QStringLiteral("молоко"), SearchCompletionFilter::All},
                                      {QStringLiteral("задача 1"), SearchCompletionFilter::Completed},
                                      {QStringLiteral("@дом задача"), SearchCompletionFilter::All},
                                      {QStringLiteral("п2 кефир"), SearchCompletionFilter::Active}};
    // Held until the end of the test, so that the same lists live through the writes instead of
    // being built anew from the stored rows.
    QList<std::shared_ptr<TaskListProvider>> filterLists;
    for (const QString& filter : filters)
        filterLists << filteredTasksProvider.watch(m_scope, filter);
    QList<std::shared_ptr<TaskListProvider>> searchLists;
    for (const SearchQuery& search : searches)
        searchLists << searchResultsProvider.watch(m_scope, search);

    // Makes a write that edits the first count tasks in one transaction, so they arrive as a
    // single commit. The count and the edit are captured by value because the returned function
    // runs long after this call has ended.
    const auto manyRows = [](int count, const std::function<void(int, TasksCompanion&)>& edit) {
        return [count, edit](KorvaneDatabase& on) {
            on.transaction([&] {
                for (int i = 0; i < count; ++i) {
                    TasksCompanion change;
                    edit(i, change);
                    on.update(on.tasks(), change, QStringLiteral("id = ?1"), {followedTaskId(i % kFollowedTasks)});
                }
            });
        };
    };
    struct Write
    {
        const char* name;
        // Chooses the connection that commits. A commit of the other one reaches the window's
        // lists only through the poll in settle().
        bool fromAnotherConnection;
        std::function<void(KorvaneDatabase&)> apply;
    };
    // The order matters: t0015 is archived here and brought back in a later write, and t0062 is
    // archived, retitled while hidden and then brought back.
    const std::vector<Write> writes{
        {"renamed into the search", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(1), {.title = QStringLiteral("Кефир и молоко")}); }},
        {"renamed out of the search", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(5), {.title = QStringLiteral("Хлеб")}); }},
        {"a note that holds the text", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(2), {.note = QStringLiteral("МОЛОКО")}); }},
        {"moved to today", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(4), {.dueDate = today}); }},
        {"moved out of today to no date", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(4), {.dueDate = Value<QDateTime>::null()}); }},
        {"made overdue", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(8), {.dueDate = today.addDays(-3)}); }},
        {"priority raised", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(10), {.priority = qint64(1)}); }},
        {"priority lowered", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(0), {.priority = qint64(4)}); }},
        {"moved to another project", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(9), {.projectId = QStringLiteral("p-dacha")}); }},
        {"label linked", false, [&](KorvaneDatabase& on) {
             // The first task with l-call. Only a link row is written, the task's own row stays as
             // it was, yet the lists that ask for the label must change.
             on.insert(on.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-new"), followedTaskId(3), QStringLiteral("l-call")));
         }},
        {"label unlinked", false, [&](KorvaneDatabase& on) {
             on.deleteWhere(on.taskLabels(), QStringLiteral("id = ?1"), {QStringLiteral("tl-2")});
         }},
        {"label renamed", false, [&](KorvaneDatabase& on) {
             // Changes neither a task nor a link. t0003, linked two writes earlier, now has a
             // label of another name, so its membership has to be tested again.
             on.update(on.labels(), LabelsCompanion{.name = QStringLiteral("Звонки2")}, QStringLiteral("id = ?1"), {QStringLiteral("l-call")});
         }},
        {"completed", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(1), {.isCompleted = true}); }},
        {"completed again undone", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(11), {.isCompleted = false}); }},
        {"archived", false, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(15), {.isArchived = true}); }},
        {"deleted", false, [&](KorvaneDatabase& on) { on.deleteWhere(on.tasks(), QStringLiteral("id = ?1"), {followedTaskId(20)}); }},
        {"inserted", false, [&](KorvaneDatabase& on) {
             TasksCompanion task = TasksCompanion::insert(QStringLiteral("new"), QStringLiteral("молоко в новой задаче"));
             task.priority = qint64(1);
             on.insert(on.tasks(), task);
         }},
        {"one row from another connection", true, [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(25), {.title = QStringLiteral("молоко")}); }},
        {"a download of 60 rows", true, manyRows(60, [&](int i, TasksCompanion& change) {
             // Shifts the fixture's priorities by one: t0001 had 2 and gets 3, t0003 had 4 and
             // gets 1. Most rows thus change their place as well as their contents. t0020 was
             // deleted before, so its update matches nothing.
             change.priority = qint64(1 + (i + 1) % 4);
             // Odd rows become due today, even rows lose their date, so the lists by date gain and
             // lose many rows in one commit.
             change.dueDate = i % 2 ? Value<QDateTime>(today) : Value<QDateTime>::null();
             // Also writes false to the rows it does not complete, which reopens t0001, completed
             // earlier.
             change.isCompleted = i % 9 == 0;
         })},
        {"many rows retitled where they stand and one moved", false, manyRows(40, [&](int i, TasksCompanion& change) {
             // Row 17 alone changes its place: the download left it at priority 3, and 1 + (17 +
             // 2) % 4 gives 4. The other 39 keep their position and change only their title.
             change.title = i == 17 ? QStringLiteral("молоко, что переехало") : QStringLiteral("Переименована %1").arg(i);
             if (i == 17)
                 change.priority = qint64(1 + (i + 2) % 4);
         })},
        {"many rows retitled where they stand and one deleted", false, [&](KorvaneDatabase& on) {
             // One commit, so the 30 retitled rows and the removal must be taken in together:
             // positions after t0071 shift while the others are merely edited.
             on.transaction([&] {
                 for (int i = 40; i < 70; ++i)
                     updateTask(on, followedTaskId(i), {.title = QStringLiteral("Молоко %1").arg(i)});
                 on.deleteWhere(on.tasks(), QStringLiteral("id = ?1"), {followedTaskId(71)});
             });
         }},
        {"a download with deletions and labels", true, [&](KorvaneDatabase& on) {
             on.transaction([&] {
                 // t0032, t0037 and the others with i % 5 == 2 already carry this label from the
                 // fixture, so they get a second link to it; the rest gain it for the first time.
                 for (int i = 30; i < 60; ++i)
                     on.insert(on.taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-d%1").arg(i), followedTaskId(i), QStringLiteral("l-home")));
                 on.deleteWhere(on.tasks(), QStringLiteral("id = ?1"), {followedTaskId(61)});
                 updateTask(on, followedTaskId(62), {.isArchived = true});
                 // Returns with the priority, date and title that the two writes of many rows gave
                 // it while it was archived, not with those it had when it left.
                 updateTask(on, followedTaskId(15), {.isArchived = false});
             });
         }},
        {"many visible rows retitled where they stand and one of them moved", false, [&](KorvaneDatabase& on) {
             on.transaction([&] {
                 for (int i = 80; i < 110; ++i)
                     updateTask(on, followedTaskId(i), {.title = QStringLiteral("Снова %1").arg(i)});
                 // t0095 is also among the rows retitled above. It goes from priority 4 to 2, so a
                 // single row has both a new text and a new place in the same commit.
                 updateTask(on, followedTaskId(95), {.priority = qint64(2)});
             });
         }},
        {"many visible rows and an archived one retitled where they stand", false, [&](KorvaneDatabase& on) {
             on.transaction([&] {
                 for (int i = 80; i < 110; ++i)
                     updateTask(on, followedTaskId(i), {.title = QStringLiteral("Ещё раз %1").arg(i)});
                 // The new title holds the searched word, but the row is archived: it must stay
                 // out of the lists, and the 30 visible edits must still arrive.
                 updateTask(on, followedTaskId(62), {.title = QStringLiteral("Молоко в архиве")});
             });
         }},
        {"many visible rows retitled and an archived one brought back", false, [&](KorvaneDatabase& on) {
             on.transaction([&] {
                 for (int i = 80; i < 110; ++i)
                     updateTask(on, followedTaskId(i), {.title = QStringLiteral("И снова %1").arg(i)});
                 // Now the title given while it was archived counts, and the open task t0062
                 // enters both "молоко" searches.
                 updateTask(on, followedTaskId(62), {.isArchived = false});
             });
         }},
        // More than the rows read one by one: the rows are read in full and compared.
        {"a download of more new rows than are read one by one", true, [&](KorvaneDatabase& on) {
             on.transaction([&] {
                 // Taken from the log's own limit, so the commit stays above it if the limit is
                 // changed.
                 for (int i = 0; i < RowChangeLog::kMaxRowsReadOneByOne + 10; ++i) {
                     TasksCompanion task = TasksCompanion::insert(QStringLiteral("d%1").arg(i), i % 3 ? QStringLiteral("Задача d%1").arg(i)
                                                                                                       : QStringLiteral("молоко d%1").arg(i));
                     // Rows with i % 4 == 0 get priority 1 and, below, a date of today, so they
                     // join two of the filters at once.
                     task.priority = qint64(1 + i % 4);
                     if (i % 4 == 0)
                         task.dueDate = today;
                     on.insert(on.tasks(), task);
                 }
                 // An existing row changes in the same commit: t0030 goes from priority 4 to 2, so
                 // reading in full must find an edited row among the new ones.
                 updateTask(on, followedTaskId(30), {.priority = qint64(2)});
             });
         }},
    };
    const std::shared_ptr<VisibleTaskIndex> index = visibleTaskIndexProvider.watch(m_scope);
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        write.apply(write.fromAnotherConnection ? otherConnection() : db());
        settle();
        // Built after settle() and anew for each write, from the rows as they are stored now.
        const FreshEvaluation fresh(db());
        // The index's own order: a list built over it later takes its tasks in it.
        QStringList indexed;
        for (const IndexedTask* task : index->ordered())
            indexed << task->id;
        EXPECT_EQ(indexed, fresh.visible());
        for (qsizetype i = 0; i < filters.size(); ++i)
            EXPECT_EQ(listedIds(filterLists.at(i)), fresh.filtered(filters.at(i))) << filters.at(i).toStdString();
        for (qsizetype i = 0; i < searches.size(); ++i)
            EXPECT_EQ(listedIds(searchLists.at(i)), fresh.searched(searches.at(i).text, searches.at(i).completion))
                << searches.at(i).text.toStdString();
    }
}

// A download editing many listed tasks where they stand costs those rows: each list
// says them as row edits, which turn the list it held into the new one.
TEST_F(IndexedListsFollowWritesTest, ManyTasksEditedInPlaceInOneCommitReachEachListAsRowEdits)
{
    // None of these conditions looks at a title, so retitling neither adds nor removes a row, and
    // each listed task should yield exactly one row change.
    const QStringList filters{QStringLiteral("п1"), QStringLiteral("без-даты"), QStringLiteral("выполнено:нет")};
    QList<std::shared_ptr<TaskListProvider>> lists;
    for (const QString& filter : filters)
        lists << filteredTasksProvider.watch(m_scope, filter);
    settle();
    // Copies of the lists as they were before the write, the starting point for replaying the
    // changes. The settle() above is needed because reading a value requires loaded data.
    QList<QList<TaskEntry>> before;
    for (const auto& list : lists)
        before << list->value().value();
    db().transaction([&] {
        for (int i = 0; i < kFollowedTasks; ++i)
            updateTask(db(), followedTaskId(i), {.title = QStringLiteral("С сервера %1").arg(i)});
    });
    settle();
    const FreshEvaluation fresh(db());
    for (qsizetype i = 0; i < filters.size(); ++i) {
        SCOPED_TRACE(filters.at(i).toStdString());
        EXPECT_EQ(listedIds(lists.at(i)), fresh.filtered(filters.at(i)));
        // The provider's own type does not offer the last change, so it is reached through the
        // interface the list also implements.
        const auto* source = dynamic_cast<const TaskListChangeSource*>(lists.at(i).get());
        ASSERT_NE(source, nullptr);
        const TaskListChange& change = source->lastChange();
        ASSERT_FALSE(change.everything);
        // For "п1" that is 30 of the 120 tasks, those with i % 4 == 0.
        EXPECT_EQ(qsizetype(change.rows.size()), before.at(i).size());
        // The steps are applied in their given order, each to the list the previous one left.
        // Whole entries are compared at the end, not only ids, so a stale title would show.
        QList<TaskEntry> replayed = before.at(i);
        for (const TaskListRowChange& step : change.rows)
            applyRowChange(replayed, step);
        EXPECT_EQ(replayed, lists.at(i)->value().value());
    }
}

TEST_F(IndexedListsFollowWritesTest, TypingAndTakingBackLettersAroundWritesFindsWhatAFreshEvaluationFinds)
{
    struct Step
    {
        const char* typed;
        std::function<void(KorvaneDatabase&)> write; // before the query is typed
    };
    // A result kept from an earlier query may be reused only while it still holds. t0013 becomes
    // "Молоко 13" after "молоко" was searched, so narrowing that old result would miss it; t0010
    // loses the word and must drop out of the wider query; t0044 gains it in its note and must
    // appear in the last one.
    const std::vector<Step> steps{
        {"молоко", {}},
        {"молоко 1", {}}, // narrower: only the tasks found for "молоко" are looked at
        {"молоко", {}},   // found before, nothing changed since
        {"молоко 1", [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(13), {.title = QStringLiteral("Молоко 13")}); }},
        {"молоко", [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(10), {.title = QStringLiteral("Хлеб")}); }},
        {"молоко 10", [&](KorvaneDatabase& on) { on.deleteWhere(on.tasks(), QStringLiteral("id = ?1"), {followedTaskId(100)}); }},
        {"олок", {}},
        {"задача 4", {}},
        {"задача 44", [&](KorvaneDatabase& on) { updateTask(on, followedTaskId(44), {.note = QStringLiteral("и МОЛОКО")}); }},
        {"молоко", {}},
    };
    // Held as the search page holds it, so that each new query meets the same index.
    const auto index = visibleTaskIndexProvider.watch(m_scope);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        // An empty function means a step that only types. Where there is a write, it is settled
        // first, so the query meets an index that already knows of it.
        if (step.write) {
            step.write(db());
            settle();
        }
        // Each step's list is dropped at the end of its turn; only the index lives on between the
        // queries.
        const auto results = searchResultsProvider.watch(m_scope, {QString::fromUtf8(step.typed), SearchCompletionFilter::All});
        settle();
        EXPECT_EQ(listedIds(results), FreshEvaluation(db()).searched(QString::fromUtf8(step.typed), SearchCompletionFilter::All));
    }
}

TEST_F(IndexedListsFollowWritesTest, AFirstLoadOfManyRowsOffTheWindowsThreadFindsWhatAFreshEvaluationFinds)
{
    const QDateTime today(QDate::currentDate(), QTime(9, 0));
    db().transaction([&] {
        // Letters beyond plain ASCII in both cases, so that the lower-casing done on the pool
        // thread is compared with the one in FreshEvaluation.
        const QStringList titles{QStringLiteral("Ёлка и МОЛОКО"), QStringLiteral("ёлка"), QStringLiteral("Задача"),
                                 QStringLiteral("Straße milk"), QStringLiteral("Купить молоко")};
        // More rows than the index loads at once, which is what sends the first load to a pool
        // thread.
        for (int i = 0; i < int(VisibleTaskIndex::kRowsLoadedAtOnce) + 200; ++i) {
            TasksCompanion task = TasksCompanion::insert(QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0')),
                                                         QStringLiteral("%1 %2").arg(titles.at(i % titles.size())).arg(i));
            task.priority = qint64(1 + i % 4);
            if (i % 11 == 0)
                task.note = QStringLiteral("ЁЖИК и молоко");
            if (i % 5 == 0)
                task.dueDate = today;
            task.isCompleted = i % 7 == 0;
            // Hides m00000, m00097 and so on from the start, so the load has to leave rows out as
            // well.
            task.isArchived = i % 97 == 0;
            db().insert(db().tasks(), task);
            if (i % 13 == 0)
                db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("tl-m%1").arg(i), task.id.value(),
                                                                           QStringLiteral("l-home")));
        }
    });
    // The app holds the rows in memory from its start.
    db().taskDao().rowMirror()->catchUp();

    const auto index = visibleTaskIndexProvider.watch(m_scope);
    EXPECT_FALSE(index->isReady()) << "the rows' texts are lower-cased on a pool thread";
    const QStringList filters{QStringLiteral("п1"), QStringLiteral("сегодня"), QStringLiteral("@дом")};
    // "елка" is written with е, and lower-casing does not turn ё into е, so the fresh evaluation
    // finds no "ёлка" for it and the list must not either.
    const QList<SearchQuery> searches{{QStringLiteral("молоко"), SearchCompletionFilter::Active},
                                      {QStringLiteral("ЁЛКА"), SearchCompletionFilter::All},
                                      {QStringLiteral("ёжик"), SearchCompletionFilter::Completed},
                                      {QStringLiteral("STRAßE"), SearchCompletionFilter::All},
                                      {QStringLiteral("@дом елка"), SearchCompletionFilter::All},
                                      {QStringLiteral("п2 задача 1"), SearchCompletionFilter::Active}};
    // Holds the filters' lists first and the searches' after them; the comparison below finds
    // search i at filters.size() + i.
    QList<std::shared_ptr<TaskListProvider>> lists;
    for (const QString& filter : filters)
        lists << filteredTasksProvider.watch(m_scope, filter);
    for (const SearchQuery& search : searches)
        lists << searchResultsProvider.watch(m_scope, search);
    for (const auto& list : lists)
        EXPECT_TRUE(list->value().isLoading());

    const auto expectFreshEvaluation = [&] {
        const FreshEvaluation fresh(db());
        for (qsizetype i = 0; i < filters.size(); ++i)
            EXPECT_EQ(listedIds(lists.at(i)), fresh.filtered(filters.at(i))) << filters.at(i).toStdString();
        for (qsizetype i = 0; i < searches.size(); ++i)
            EXPECT_EQ(listedIds(lists.at(filters.size() + i)), fresh.searched(searches.at(i).text, searches.at(i).completion))
                << searches.at(i).text.toStdString();
    };
    // Written while the texts are made: taken in once they are.
    updateTask(db(), QStringLiteral("m00002"), {.title = QStringLiteral("Ёлка из окна"), .priority = qint64(1)});
    // This row was inserted as archived, so its deletion during the load must leave the lists
    // unchanged.
    db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {QStringLiteral("m00000")});
    // Puts the searched word into the note of an open task, so it must join the active "молоко"
    // search although its title lacks the word. The poll after it lets the window hear of the
    // commit before the load is in.
    updateTask(otherConnection(), QStringLiteral("m00003"), {.note = QStringLiteral("Молоко с другого устройства")});
    m_window.connection->changeWatcher().poll();
    // Waiting runs the event loop, so events can be handled meanwhile. It stops the test on a
    // timeout, since comparing lists that are still loading would say nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return index->isReady(); }, 20'000));
    settle();
    {
        SCOPED_TRACE("loaded with the writes made meanwhile");
        expectFreshEvaluation();
    }

    // Leaves the active "молоко" search through both its title and its completion, and enters the
    // "ЁЛКА" search, which takes completed tasks too.
    updateTask(db(), QStringLiteral("m00004"), {.title = QStringLiteral("ЁЛКА"), .isCompleted = true});
    // Was "ёлка 6", so archiving it from the other connection must take it out of the "ЁЛКА"
    // search.
    updateTask(otherConnection(), QStringLiteral("m00006"), {.isArchived = true});
    settle();
    {
        SCOPED_TRACE("after the load");
        expectFreshEvaluation();
    }
}

} // namespace
} // namespace korvane::test
