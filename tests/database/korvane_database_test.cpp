/*
 * Checks how writes travel through the database to the live queries that read it: which tables a
 * write touches, when a query runs again and when its watchers hear of it. Most tests watch a
 * query, turn the event loop with drainEvents(), write, turn it again and compare the run count,
 * the signals and the value. The order matters: a query made with watch() first runs in a later
 * turn, so baselines are taken after one drain. The rest cover the schema of a new file, rows that
 * come in through sync, and the providers that hand the database out.
 */
#include "database/daos/task_dao.h"
#include "database/sync/sync_client.h"
#include "database/database_providers.h"
#include "shared/providers/live_value.h"
#include "support/database_fixture.h"

#include <QSignalSpy>

namespace korvane {
namespace {

// Helpers shared by the tests: one writes a task, one reads the titles, and one makes the reading
// live.
class KorvaneDatabaseTest : public test::DatabaseFixture
{
protected:
    void addTask(const QString& id, const QString& title)
    {
        db().insert(db().tasks(), TasksCompanion::insert(id, title));
    }

    // Sorted by title, so the expected lists don't depend on the order of the inserts.
    QStringList storedTitles()
    {
        QStringList titles;
        for (const TaskEntry& task : db().select(db().tasks(), QStringLiteral("ORDER BY title")))
            titles << task.title;
        return titles;
    }

    // The query's lambda uses the fixture, so the query must not run once the fixture is gone.
    // Runs start only when a write touches tasks, the one table named here.
    std::shared_ptr<LiveQuery<QStringList>> watchTitles()
    {
        return db().watch<QStringList>({QStringLiteral("tasks")}, [this] { return storedTitles(); });
    }
};

// Needs no database: propagateWrites works on the list of updates alone.
TEST(WritePropagationTest, DeletesWidenTransitivelyAndOtherKindsDoNot)
{
    using Kind = TableUpdate::Kind;
    struct Case
    {
        const char* name;
        QList<TableUpdate> updates;
        QStringList expected;
    };
    // Mentions are reached in two steps, from tasks to task_comments to task_comment_mentions.
    // Deleting projects adds tasks but goes no further there: task_labels and task_comments are
    // not expected. The names stand in alphabetical order to match the sorted result.
    const QList<Case> cases{
        {"tasks delete reaches every referring table and mentions through comments",
         {{QStringLiteral("tasks"), Kind::Delete}},
         {"activity_log", "task_check_items", "task_comment_mentions", "task_comments", "task_labels", "tasks"}},
        {"projects delete", {{QStringLiteral("projects"), Kind::Delete}},
         {"project_members", "project_pinned_info", "projects", "sections", "tasks"}},
        {"an update propagates nothing", {{QStringLiteral("tasks"), Kind::Update}}, {"tasks"}},
        {"a write of no kind counts as a delete", {{QStringLiteral("labels"), Kind::Unknown}}, {"labels", "task_labels"}},
        {"insert", {{QStringLiteral("projects"), Kind::Insert}}, {"projects"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result has no order of its own to rely on, so it is sorted before comparing.
        QStringList tables = propagateWrites(c.updates).values();
        tables.sort();
        EXPECT_EQ(tables, c.expected);
    }
}

TEST_F(KorvaneDatabaseTest, NewFileIsAtTheCurrentVersionWithLocalTablesReal)
{
    // A first query gets the file opened and its schema made before the raw statements look at
    // them.
    db().select(db().settings());
    Statement version(db().connection(), QStringLiteral("PRAGMA user_version"));
    version.step();
    // Pinned on purpose: raising the schema version means changing this number too.
    EXPECT_EQ(version.integer(0), 24);
    // Asks for the kind of two names expected to be views and two expected to be real tables; a
    // missing one would shorten the list and fail as well.
    Statement tables(db().connection(), QStringLiteral("SELECT name, type FROM sqlite_master WHERE name IN "
                                                       "('tasks', 'settings', 'member_profiles', 'filters') ORDER BY name"));
    QStringList kinds;
    while (tables.step())
        kinds << tables.text(0) + QLatin1Char(':') + tables.text(1);
    EXPECT_EQ(kinds, (QStringList{"filters:view", "member_profiles:table", "settings:table", "tasks:view"}));
}

TEST_F(KorvaneDatabaseTest, WatcherRunsOnceForABurstOfWritesInOneTurn)
{
    const auto titles = watchTitles();
    // watch() only schedules the first run, so there is no answer before the loop turns.
    EXPECT_TRUE(titles->value().isLoading());
    test::drainEvents();
    ASSERT_TRUE(titles->value().hasData());
    // Taken after the first run, which would otherwise be counted with the burst.
    const int runsBefore = titles->runCount();

    addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
    addTask(QStringLiteral("b"), QStringLiteral("Бета"));
    addTask(QStringLiteral("c"), QStringLiteral("Гамма"));
    test::drainEvents();
    // Three writes in one turn add one run, not three, and that run sees all three rows.
    EXPECT_EQ(titles->runCount(), runsBefore + 1);
    EXPECT_EQ(titles->value().value(), (QStringList{"Альфа", "Бета", "Гамма"}));
}

TEST_F(KorvaneDatabaseTest, QueryAnsweredAtOnceRunsOnceThenFollowsLaterWrites)
{
    addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
    int runs = 0;
    // Unlike watch(), this runs the query inside the call; runs is already 1 when it returns.
    const auto titles = db().watchNow<QStringList>({QStringLiteral("tasks")}, [this, &runs] {
        ++runs;
        return storedTitles();
    });
    ASSERT_TRUE(titles->value().hasData()) << "answered before any turn of the loop";
    EXPECT_EQ(titles->value().value(), QStringList{"Альфа"});
    // Attached after the first answer, so a signal counted here would be a needless second report.
    QSignalSpy changes(titles.get(), &LiveQueryBase::changed);
    test::drainEvents();
    EXPECT_EQ(runs, 1) << "the run it was scheduled for is the one already made";
    EXPECT_EQ(changes.count(), 0);

    addTask(QStringLiteral("b"), QStringLiteral("Бета"));
    test::drainEvents();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(titles->value().value(), (QStringList{"Альфа", "Бета"}));
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(KorvaneDatabaseTest, WriteBetweenAnAnswerAtOnceAndTheNextTurnStillReachesIt)
{
    ASSERT_TRUE(storedTitles().isEmpty()) << "the file is open";
    const auto titles = db().watchNow<QStringList>({QStringLiteral("tasks")}, [this] { return storedTitles(); });
    ASSERT_TRUE(titles->value().hasData());
    EXPECT_TRUE(titles->value().value().isEmpty());
    // The counterpart of the test above: the run already made may stand for the scheduled one only
    // if nothing was written since. Dropping it here would leave the list empty.
    addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
    test::drainEvents();
    EXPECT_EQ(titles->value().value(), QStringList{"Альфа"});
}

TEST_F(KorvaneDatabaseTest, QueryWatchedInsideARolledBackTransactionNeverShowsItsRows)
{
    // Declared outside the transaction so that the query outlives the exception.
    std::shared_ptr<LiveQuery<QStringList>> titles;
    EXPECT_THROW(db().transaction([&] {
        addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
        // Inside the transaction the query sees the row, so its first answer holds a title that
        // the rollback then takes away. It has to be asked again although no write was ever
        // committed.
        titles = db().watchNow<QStringList>({QStringLiteral("tasks")}, [this] { return storedTitles(); });
        throw std::runtime_error("abort");
    }),
                 std::runtime_error);
    test::drainEvents();
    ASSERT_TRUE(titles->value().hasData());
    EXPECT_TRUE(titles->value().value().isEmpty());
}

TEST_F(KorvaneDatabaseTest, TransactionNotifiesAfterCommitAndRollbackNotAtAll)
{
    const auto titles = watchTitles();
    test::drainEvents();
    const int runsBefore = titles->runCount();
    // Also checks that the exception leaves transaction() and isn't swallowed by the rollback.
    EXPECT_THROW(db().transaction([&] {
        addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
        throw std::runtime_error("abort");
    }),
                 std::runtime_error);
    test::drainEvents();
    EXPECT_EQ(titles->runCount(), runsBefore);
    EXPECT_TRUE(db().select(db().tasks()).isEmpty());

    // Created after the rolled back attempt, so it counts the reports of the second transaction
    // alone.
    QSignalSpy reports(&db(), &KorvaneDatabase::tablesUpdated);
    db().transaction([&] {
        addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
        EXPECT_EQ(reports.count(), 0) << "nobody hears of a write before its commit";
    });
    // Checked before the loop turns: the report goes out as the commit returns, while the query
    // runs in a later turn.
    EXPECT_EQ(reports.count(), 1);
    test::drainEvents();
    EXPECT_EQ(titles->value().value(), QStringList{"Альфа"});
}

TEST_F(KorvaneDatabaseTest, OwnWritesRunWatchersOnceThoughTheSyncLayerReportsThemToo)
{
    const auto titles = watchTitles();
    test::drainEvents();
    // Repeated so that a second report left over from one write would also show up in the count of
    // the next.
    for (int i = 0; i < 3; ++i) {
        const int runsBefore = titles->runCount();
        addTask(QStringLiteral("t%1").arg(i), QStringLiteral("Задача"));
        // Several turns, since a report from the sync layer may arrive later than the query's own
        // run; a single drain could miss an extra one.
        for (int turn = 0; turn < 5; ++turn)
            test::drainEvents();
        EXPECT_EQ(titles->runCount(), runsBefore + 1);
    }
}

TEST_F(KorvaneDatabaseTest, DeletePropagationReachesReferringWatchers)
{
    // The answer is constant, so only the run count can show that the delete got here. What
    // matters is the table the query names, not what it reads.
    const auto mentions = db().watch<int>({QStringLiteral("task_comment_mentions")}, [] { return 0; });
    test::drainEvents();
    const int runsBefore = mentions->runCount();
    addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
    db().deleteWhere(db().tasks(), QStringLiteral("id = ?"), {QStringLiteral("a")});
    test::drainEvents();
    // The insert touches tasks alone and adds nothing; the one extra run comes from the delete,
    // widened through task_comments.
    EXPECT_EQ(mentions->runCount(), runsBefore + 1);
}

TEST_F(KorvaneDatabaseTest, DownloadedRowsReachWatchersAndABadRowIsSkipped)
{
    const auto titles = watchTitles();
    test::drainEvents();
    // These rows come in by the sync side and not through db().insert, so the watcher has to learn
    // of them another way.
    sync().applyDownloadedRows({
        {QStringLiteral("tasks"), QStringLiteral("good"),
         QJsonObject{{QStringLiteral("title"), QStringLiteral("С сервера")}, {QStringLiteral("priority"), 4},
                     {QStringLiteral("is_completed"), 0}, {QStringLiteral("is_archived"), 0}, {QStringLiteral("sort_order"), 0},
                     {QStringLiteral("created_at"), 1}, {QStringLiteral("updated_at"), 1}, {QStringLiteral("revision"), 1}}},
        // The server sent no title: the row cannot be read, the list still shows.
        {QStringLiteral("tasks"), QStringLiteral("bad"), QJsonObject{{QStringLiteral("priority"), 4}}},
    });
    test::drainEvents();
    ASSERT_TRUE(titles->value().hasData());
    // One unreadable row must not turn the whole answer into an error.
    EXPECT_EQ(titles->value().value(), QStringList{"С сервера"});
}

// A write to a table a query reads often leaves the query's result as it was: the
// query runs again, but its watchers (and the values derived from it) hear nothing.
TEST_F(KorvaneDatabaseTest, AResultIsReportedOnlyWhenItChanged)
{
    addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
    const auto titles = watchTitles();
    // Derived from the titles, so it can be tested whether a change of the list that leaves its
    // size alone is passed on.
    const auto count = deriveLiveValue<int>(titles, [](const QStringList& shown) { return int(shown.size()); });
    test::drainEvents();
    ASSERT_EQ(count->value().value(), 1);
    QSignalSpy titlesChanged(titles.get(), &LiveQueryBase::changed);
    QSignalSpy countChanged(count.get(), &LiveValueBase::changed);

    struct Step
    {
        const char* name;
        std::function<void()> write;
        int titlesHeard;
        int countHeard;
    };
    // The steps build on each other: the one title is "Альфа" until the third step makes it
    // "Бета", still one entry, and the last adds a second, so the count goes from 1 to 2.
    const QList<Step> steps{
        {"a column the query does not show", [&] {
             TasksCompanion priority;
             priority.priority = 1;
             db().update(db().tasks(), priority, QStringLiteral("id = ?"), {QStringLiteral("a")});
         }, 0, 0},
        {"the same title again", [&] {
             TasksCompanion title;
             title.title = QStringLiteral("Альфа");
             db().update(db().tasks(), title, QStringLiteral("id = ?"), {QStringLiteral("a")});
         }, 0, 0},
        {"a new title: the list changes, its size does not", [&] {
             TasksCompanion title;
             title.title = QStringLiteral("Бета");
             db().update(db().tasks(), title, QStringLiteral("id = ?"), {QStringLiteral("a")});
         }, 1, 0},
        {"a new task", [&] { addTask(QStringLiteral("b"), QStringLiteral("Гамма")); }, 1, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int runsBefore = titles->runCount();
        // Clearing the spies makes the expected numbers count per step instead of adding up.
        titlesChanged.clear();
        countChanged.clear();
        step.write();
        test::drainEvents();
        EXPECT_EQ(titles->runCount(), runsBefore + 1) << "the query itself runs again each time";
        EXPECT_EQ(titlesChanged.count(), step.titlesHeard);
        EXPECT_EQ(countChanged.count(), step.countHeard);
    }
}

TEST_F(KorvaneDatabaseTest, AFailureIsReportedOnceUntilTheQueryAnswersAgain)
{
    bool failing = false;
    // The lambda reads the flag by reference, so the test can switch the failure on and off
    // between runs.
    const auto answer = db().watch<int>({QStringLiteral("tasks")}, [&failing]() -> int {
        if (failing)
            throw std::runtime_error("disk I/O error");
        return 7;
    });
    test::drainEvents();
    QSignalSpy heard(answer.get(), &LiveQueryBase::changed);
    failing = true;
    // The tasks added in this test serve only to make the query run again.
    addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
    test::drainEvents();
    ASSERT_TRUE(answer->value().hasError());
    EXPECT_EQ(heard.count(), 1);
    addTask(QStringLiteral("b"), QStringLiteral("Бета"));
    test::drainEvents();
    EXPECT_EQ(heard.count(), 1) << "the same failure again is no news";
    failing = false;
    addTask(QStringLiteral("c"), QStringLiteral("Гамма"));
    test::drainEvents();
    EXPECT_EQ(answer->value().value(), 7);
    // The value is 7 as it was before the failure, yet it is reported: what counts is the change
    // from the error, not from the last good answer.
    EXPECT_EQ(heard.count(), 2);
}

TEST_F(KorvaneDatabaseTest, WatcherIsReleasedWhenNobodyListens)
{
    auto titles = watchTitles();
    // The store counts the query but doesn't keep it alive; the pointer held here does.
    EXPECT_EQ(db().queryStore().liveCount(), 1);
    titles.reset();
    // Writes to the table the released query watched, so a leftover entry would be called on now.
    addTask(QStringLiteral("a"), QStringLiteral("Альфа"));
    test::drainEvents();
    EXPECT_EQ(db().queryStore().liveCount(), 0);
}

TEST_F(KorvaneDatabaseTest, ProvidersHandOutTheOverriddenDatabaseAndItsObjects)
{
    SyncClient client(sync());
    ProviderScope scope;
    // The overrides come before the first read, since the providers read below depend on them.
    scope.overrideWithValue(powerSyncProvider, &client);
    scope.overrideWithValue(databaseProvider, &db());
    EXPECT_EQ(scope.read(taskDaoProvider), &db().taskDao());
    // Reading twice gives the same object, so those who share a scope share the DAO.
    EXPECT_EQ(scope.read(taskDaoProvider), scope.read(taskDaoProvider));
    EXPECT_EQ(scope.read(powerSyncProvider), &client);

    // Without overrides the two differ: the sync provider gives null, while the database has no
    // fallback and throws.
    ProviderScope bare;
    EXPECT_EQ(bare.read(powerSyncProvider), nullptr);
    // The label DAO is asked for as well, to show that the database's error comes through a
    // provider that depends on it unchanged.
    for (const auto& read : std::initializer_list<std::function<void()>>{
             [&] { bare.read(databaseProvider); }, [&] { bare.read(labelDaoProvider); }}) {
        // Caught by hand because the message is checked too; an exception of another type isn't
        // caught here and fails the test.
        try {
            read();
            ADD_FAILURE() << "expected the missing override to fail";
        } catch (const UnimplementedError& error) {
            EXPECT_STREQ(error.what(), "KorvaneDatabase override is required");
        }
    }
}

} // namespace
} // namespace korvane
