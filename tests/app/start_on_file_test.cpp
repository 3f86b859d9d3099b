// The window started on a database file, as the app starts: the task rows load on a
// thread of their own while the lists the first frames show answer with their own
// queries on a reader thread. What the window shows must be what a fresh read says,
// before the rows are in and after.
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/task_row_mirror.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/sync/domain/power_sync_schema.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/domain/timed_first_order.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "features/task_views/presentation/today_screen.h"
#include "shared/backend/current_user.h"
#include "database/database_providers.h"
#include "shared/util/local_date_time.h"
#include "support/event_counter.h"
#include "support/model_signal_spies.h"
#include "support/temp_database.h"

#include <QTest>

#include <future>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class StartOnFileTest : public testing::Test
{
protected:
    StartOnFileTest()
    {
        setCurrentUserId(QStringLiteral("u1"));
        // Due two days and one day ago, today, tomorrow, or undated; every third task
        // is assigned to someone else.
        for (int i = 0; i < 30; ++i) {
            TasksCompanion task = TasksCompanion::insert(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')),
                                                         QStringLiteral("Задача %1").arg(i));
            if (i % 5 != 4)
                task.dueDate = Value<QDateTime>(day(i % 5 - 2));
            task.userId = Value<QString>(QStringLiteral("u1"));
            task.assigneeUserId = Value<QString>(i % 3 == 0 ? QStringLiteral("u2") : QStringLiteral("u1"));
            db->insert(db->tasks(), task);
        }
        scope.overrideWithValue(databaseProvider, db.get());
        scope.overrideWithValue(taskCalendarDayProvider, std::make_shared<TaskCalendarDay>([this] { return now; }));
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
    }

    ~StartOnFileTest() override
    {
        app.reset();
        setCurrentUserId(std::nullopt);
    }

    QDateTime day(int offset) const { return localDateTime(now.date().addDays(offset), QTime(10, 0)); }

    int countWhere(const QString& where)
    {
        return int(db->select(db->tasks(), QStringLiteral("WHERE is_completed = 0 AND deleted_at IS NULL AND ") + where).size());
    }

    void startApp()
    {
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
    }

    ShellNavData& nav() { return *app->findChild<ShellNavData*>(); }

    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    test::TempDatabaseDir dir;
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(dir.path(), powerSyncSchema());
    std::unique_ptr<QueryConnection> connection = std::make_unique<QueryConnection>(*sync);
    std::unique_ptr<KorvaneDatabase> db = std::make_unique<KorvaneDatabase>(*connection);
    ProviderScope scope;
    FixedAuthGateway auth;
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(StartOnFileTest, TheDataFrameShowsTheCountsAndTodaysRowsOfAFreshRead)
{
    startApp();
    bool shownRightAtDataFrame = false;
    QObject::connect(&app->window(), &AppWindow::dataFramePainted, [&] {
        const auto* today = app->window().findChild<TodayScreen*>();
        shownRightAtDataFrame = nav().inboxCount() == countWhere(QStringLiteral("project_id IS NULL"))
            && nav().todayCount() == countWhere(QStringLiteral("due_date < %1").arg(day(1).date().startOfDay().toMSecsSinceEpoch()))
            && nav().upcomingCount() == countWhere(QStringLiteral("due_date >= %1").arg(day(0).date().startOfDay().toMSecsSinceEpoch()))
            && nav().assignedCount() == countWhere(QStringLiteral("assignee_user_id = 'u1'")) && today
            && today->shownState() == QStringLiteral("list") && today->list()->model()->rowCount() > 0;
    });
    app->window().resize(1280, 800);
    app->window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownRightAtDataFrame; }, 20000));
    // And once the rows are in memory, nothing moves.
    ASSERT_TRUE(QTest::qWaitFor([] { return TaskRowMirror::backgroundReadsRunning() == 0; }, 20000));
    test::drainEvents();
    EXPECT_EQ(nav().todayCount(), 18);
    EXPECT_EQ(nav().assignedCount(), 20);
}

// The frame with the counts repaints what they changed: a heading they leave alone
// is painted by the first frame and not again by that one.
TEST_F(StartOnFileTest, TheDataFrameLeavesWhatTheDataDidNotChange)
{
    startApp();
    auto* heading = app->window().findChild<QWidget*>(QStringLiteral("pageTitle"));
    ASSERT_NE(heading, nullptr);
    test::EventCounter headingPaints(QEvent::Paint, heading);
    std::optional<int> atFirstFrame;
    std::optional<int> atDataFrame;
    QObject::connect(&app->window(), &AppWindow::firstFramePainted, [&] { atFirstFrame = headingPaints.count; });
    QObject::connect(&app->window(), &AppWindow::dataFramePainted, [&] { atDataFrame = headingPaints.count; });
    app->window().resize(1280, 800);
    app->window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return atDataFrame.has_value(); }, 20000));
    EXPECT_EQ(atFirstFrame, 1);
    EXPECT_EQ(atDataFrame, 1);
}

// The assigned count read ahead is for the user signed in then; another user signed
// in before the sidebar watches gets a count of their own.
TEST_F(StartOnFileTest, AnAssignedCountReadAheadIsNotTakenOverForAnotherUser)
{
    startApp();
    nav().setUserId(QStringLiteral("u2"));
    nav().startWatching();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nav().assignedCount().has_value(); }, 20000));
    EXPECT_EQ(nav().assignedCount(), countWhere(QStringLiteral("assignee_user_id = 'u2'")));
    EXPECT_EQ(nav().assignedCount(), 10);
}

// A long overdue list at start: Today shows its first screenful, read ahead of the list
// with a limit, while the list itself is still read; once it is in, those rows stay and
// the rest comes in below them, ending on the rows of a fresh read.
TEST_F(StartOnFileTest, TodayShowsALongOverdueListsFirstScreenfulBeforeTheListIsIn)
{
    for (int i = 0; i < TaskListView::kFirstScreenfulRows + 40; ++i) {
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("o%1").arg(i, 3, 10, QLatin1Char('0')),
                                                     QStringLiteral("Просрочено %1").arg(i));
        task.dueDate = Value<QDateTime>(day(-3 - i % 4));
        task.priority = Value<qint64>(1 + i % 4);
        task.sortOrder = Value<qint64>(i % 7);
        db->insert(db->tasks(), task);
    }
    const std::shared_ptr<TaskRowMirror> rows = db->taskDao().rowMirror();
    std::promise<void> letRowsIn;
    rows->loadInBackground([rowsMayLoad = letRowsIn.get_future().share()] { rowsMayLoad.wait(); });
    // The overdue list answers only when the test says.
    auto overdue = std::make_shared<TaskListProvider>();
    scope.overrideWithValue(overdueTasksProvider, std::shared_ptr<TaskListProvider>(overdue));
    const auto ahead = scope.read(overdueFirstScreenfulProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ahead->value().hasData(); }, 20000));
    const QList<TaskEntry> freshOverdue = db->taskDao().selectFiltered(TaskFilter::overdue(now, true));
    // As the screen shows them by hand: by sort order, ties as listed.
    const auto byHand = [](QList<TaskEntry> tasks) {
        std::stable_sort(tasks.begin(), tasks.end(), [](const TaskEntry& a, const TaskEntry& b) { return a.sortOrder < b.sortOrder; });
        return tasks;
    };
    ASSERT_EQ(ahead->value().value(), byHand(freshOverdue).mid(0, kFirstScreenfulTasks));

    QWidget window;
    window.resize(1280, 800);
    auto* screen = new TodayScreen(taskViewEnvironment(scope), &window);
    screen->setGeometry(0, 0, 1280, 800);
    window.show();
    TaskListModel& model = screen->list()->listModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() > 0; }, 20000));
    ASSERT_EQ(model.rowCount(), TaskListView::kFirstScreenfulRows);
    QStringList firstIds;
    for (const TaskEntry& task : byHand(freshOverdue).mid(0, TaskListView::kFirstScreenfulRows - 1))
        firstIds << task.id;
    EXPECT_EQ(model.taskIds(), firstIds);
    EXPECT_EQ(screen->shownState(), QStringLiteral("list"));
    const QList<TaskListRow> shownFirst = model.rows();

    test::ModelSignalSpies announced(model);
    overdue->setValue(AsyncValue<QList<TaskEntry>>::data(freshOverdue));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount() > TaskListView::kFirstScreenfulRows && !screen->list()->isFilling(); }, 20000));
    QStringList allIds;
    for (const TaskEntry& task : byHand(freshOverdue) + byHand(sortTimedFirst(db->taskDao().selectFiltered(TaskFilter::today(now, true)))))
        allIds << task.id;
    EXPECT_EQ(model.taskIds(), allIds);
    EXPECT_EQ(model.rows().mid(0, shownFirst.size()), shownFirst) << "the first rows stay";
    EXPECT_EQ(announced.removed.size() + announced.moved.size() + announced.reset.size(), 0);
    letRowsIn.set_value();
    ASSERT_TRUE(QTest::qWaitFor([] { return TaskRowMirror::backgroundReadsRunning() == 0; }, 20000));
}

} // namespace
} // namespace korvane
