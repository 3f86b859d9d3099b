/*
 * Builds the app over a test database with a clock the tests can move, then changes tasks,
 * settings, mentions or the date and checks the numbers its navigation data reports. The fixture
 * fills the provider scope before it creates the app, and the tests read the counts back through
 * that same scope. A count may lag behind a write, so the checks poll with settled() instead of
 * reading once. Two tests also show the window and follow its firstFramePainted and
 * dataFramePainted signals. Moving the date takes two steps: set now, then call refresh() on
 * calendarDay.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/mention_dao.h"
#include "database/daos/task_dao.h"
#include "shared/backend/current_user.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/domain/settings_keys.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/application/window_providers.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_list_providers.h"
#include "database/database_providers.h"
#include "shared/util/local_date_time.h"
#include "support/database_fixture.h"

#include <QTest>
#include <QUuid>

namespace korvane {
namespace {

// The sidebar's and the browse page's counts in the window as the app builds it.
class ShellCountsTest : public test::DatabaseFixture
{
protected:
    ShellCountsTest()
    {
        setCurrentUserId(QStringLiteral("u1"));
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        // The fixture keeps its own pointer to this object, so a test can refresh the very day the
        // app reads.
        scope.overrideWithValue(taskCalendarDayProvider, calendarDay);
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        // Starts the counts without showing the window; the tests about frames show it themselves.
        app->startNavigationData();
    }

    ~ShellCountsTest() override
    {
        // The app goes before the user id is cleared and while the database of the base class is
        // still there.
        app.reset();
        setCurrentUserId(std::nullopt);
    }

    // Midnight, counted from start and not from now, so dates given to tasks stay put when a test
    // moves the clock.
    QDateTime day(int offset) const { return localDateTime(start.date().addDays(offset), QTime(0, 0)); }

    // The owner is u1 in each case and only the assignee varies; a missing due date or deadline is
    // written as null.
    void addTask(const QString& title, std::optional<QDateTime> due, std::optional<QDateTime> deadline = {},
                 const QString& assignee = QStringLiteral("u1"))
    {
        TasksCompanion task = TasksCompanion::insert(QUuid::createUuid().toString(QUuid::WithoutBraces), title);
        task.dueDate = Value<QDateTime>(due);
        task.deadline = Value<QDateTime>(deadline);
        task.userId = Value<QString>(QStringLiteral("u1"));
        task.assigneeUserId = Value<QString>(assignee);
        db().taskDao().createTask(task, {});
    }

    ShellNavData& data() { return *scope.read(shellNavDataProvider); }

    // The counts once the live lists have caught up.
    std::optional<int> settled(const std::function<std::optional<int>()>& count, int expected)
    {
        // The caller checks what the wait ends with.
        static_cast<void>(QTest::qWaitFor([&] { return count() == expected; }, 20000));
        // Reads the count again instead of reporting whether the wait succeeded, so a failed check
        // prints the number that was really there.
        return count();
    }

    QDateTime start = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    QDateTime now = start;
    // The lambda reads now at each call, so assigning to now is enough to change what it answers.
    std::shared_ptr<TaskCalendarDay> calendarDay = std::make_shared<TaskCalendarDay>([this] { return now; });
    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    // Declared last, so it would be destroyed before the scope and the gateway it was built with.
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(ShellCountsTest, TodayCountFollowsTheDayTheDeadlinesAndHidingOthersTasks)
{
    addTask(QStringLiteral("Сдать отчёт"), std::nullopt, day(0).addSecs(18 * 3600)); // by its deadline
    addTask(QStringLiteral("Позвонить в банк"), day(0));
    addTask(QStringLiteral("Созвон с Борисом"), day(0), {}, QStringLiteral("u2")); // someone else's
    addTask(QStringLiteral("Купить плитку"), day(1));
    const auto today = [&] { return data().todayCount(); };
    // Three of the four count on 10 March: the deadline at 18:00, the bank call and the task of
    // u2. The one due on 11 March does not.
    EXPECT_EQ(settled(today, 3), 3);

    SettingsRepository(db()).writeValue(kHideOthersTasksKey, QStringLiteral("true"));
    // Hiding others' tasks drops the one assigned to u2, so 3 becomes 2.
    EXPECT_EQ(settled(today, 2), 2);

    // The next morning: yesterday's tasks are overdue (still counted), tomorrow's is today's.
    now = start.addDays(1);
    calendarDay->refresh();
    // On 11 March the two visible tasks from the day before still count and the one due that day
    // joins them: 2 + 1 = 3. The task of u2 stays hidden.
    EXPECT_EQ(settled(today, 3), 3);
}

// The inbox, upcoming and assigned numbers are counted without their lists: they
// must still say what those lists would show.
TEST_F(ShellCountsTest, InboxUpcomingAndAssignedFollowTheDayAndHidingOthersTasks)
{
    addTask(QStringLiteral("Разобрать почту"), std::nullopt);
    addTask(QStringLiteral("Позвонить в банк"), day(0));
    addTask(QStringLiteral("Созвон с Борисом"), day(1), {}, QStringLiteral("u2")); // someone else's
    addTask(QStringLiteral("Вчерашнее"), day(-1));
    struct Expected
    {
        const char* when;
        int inbox;
        int upcoming;
        int assigned;
    };
    const auto check = [&](const Expected& expected) {
        EXPECT_EQ(settled([&] { return data().inboxCount(); }, expected.inbox), expected.inbox) << expected.when;
        EXPECT_EQ(settled([&] { return data().upcomingCount(); }, expected.upcoming), expected.upcoming) << expected.when;
        EXPECT_EQ(settled([&] { return data().assignedCount(); }, expected.assigned), expected.assigned) << expected.when;
    };
    // None of the four has a project, so the inbox holds them all. Upcoming includes today: day(0)
    // and day(1) make 2, while the undated and the overdue task stay out. Assigned is the three
    // tasks of u1, whatever their date.
    check({"at first", 4, 2, 3});
    SettingsRepository(db()).writeValue(kHideOthersTasksKey, QStringLiteral("true"));
    // The task of u2 leaves the inbox and upcoming; the assigned count never held it and stays at
    // 3.
    check({"others' tasks hidden", 3, 1, 3});
    now = start.addDays(2); // nothing is upcoming any more
    calendarDay->refresh();
    // On 12 March every due date is past, so upcoming is 0. The inbox and assigned numbers do not
    // depend on the day.
    check({"two days later", 3, 0, 3});
    SettingsRepository(db()).writeValue(kHideOthersTasksKey, QStringLiteral("false"));
    check({"others' tasks shown again", 4, 0, 3});
}

// Start-up work that can wait follows the first frame that shows the sidebar's
// numbers, and that frame is told once, after the first frame.
TEST_F(ShellCountsTest, TheDataFrameComesOnceTheSidebarHasItsNumbers)
{
    addTask(QStringLiteral("Позвонить в банк"), day(0));
    QStringList frames;
    bool settledAtDataFrame = false;
    QObject::connect(&app->window(), &AppWindow::firstFramePainted, [&] { frames << QStringLiteral("first"); });
    QObject::connect(&app->window(), &AppWindow::dataFramePainted, [&] {
        frames << QStringLiteral("data");
        // Taken inside the handler, because the counts must be in place when the signal comes, not
        // merely some time later.
        settledAtDataFrame = data().hasSettled() && data().inboxCount() == 1 && data().todayCount() == 1;
    });
    app->window().resize(1280, 800);
    app->window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.contains(QStringLiteral("data")); }, 20000));
    EXPECT_TRUE(settledAtDataFrame);
    // A change after the data frame gives the window a reason to paint again; the short wait
    // leaves room for a second signal, which would show up as a third entry in frames.
    addTask(QStringLiteral("Купить плитку"), day(1));
    QTest::qWait(50);
    EXPECT_EQ(frames, (QStringList{QStringLiteral("first"), QStringLiteral("data")}));
}

// The first frame is the one painted as the window is exposed: the work that waits
// for it (the sidebar's counts among it) is not held back until an update request,
// which may come only after a second frame. Here none comes at all.
TEST_F(ShellCountsTest, TheFirstFrameIsToldByTheWindowsFirstPaint)
{
    struct UpdateRequestsHeld : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The comparison adds 1 for a paint and 0 for anything else. Paint events pass on to
            // the window, while returning true for an update request stops it here.
            paints += event->type() == QEvent::Paint;
            return event->type() == QEvent::UpdateRequest;
        }
    } held;
    app->window().installEventFilter(&held);
    std::optional<int> paintsAtFirstFrame;
    // Copies the paint count at the moment of the signal, so later paints cannot change what is
    // checked.
    QObject::connect(&app->window(), &AppWindow::firstFramePainted, [&] { paintsAtFirstFrame = held.paints; });
    app->window().resize(1280, 800);
    app->window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paintsAtFirstFrame.has_value(); }, 5000));
    EXPECT_EQ(*paintsAtFirstFrame, 1);
}

TEST_F(ShellCountsTest, UnreadMentionsAndNotificationsAreCounted)
{
    // An unknown count is nullopt, which is not equal to 0, so this waits until the count has been
    // read and found empty.
    EXPECT_EQ(settled([&] { return data().unreadMentionsCount(); }, 0), 0);
    addTask(QStringLiteral("Обсудить смету"), day(0));
    // addTask() makes a random id, so it is read back; the table holds just this one row.
    const QString task = db().select(db().tasks()).first().id;
    db().mentionDao().insertMention(QStringLiteral("c1"), task, std::nullopt, QStringLiteral("u1"));
    db().mentionDao().insertMention(QStringLiteral("c2"), task, std::nullopt, QStringLiteral("u1"));
    NotificationsCompanion notification = NotificationsCompanion::insert(
        QStringLiteral("task_assigned"), QStringLiteral("Вам назначена задача"), QStringLiteral("assigned:1"));
    notification.userId = Value<QString>(QStringLiteral("u1"));
    db().insert(db().notifications(), notification);

    // Both mentions are on the same task and count separately: the number is of mentions, not of
    // tasks.
    EXPECT_EQ(settled([&] { return data().unreadMentionsCount(); }, 2), 2);
    EXPECT_EQ(settled([&] { return data().unreadNotificationsCount(); }, 1), 1);
    db().mentionDao().markAllRead(QStringLiteral("u1"));
    EXPECT_EQ(settled([&] { return data().unreadMentionsCount(); }, 0), 0);
}

} // namespace
} // namespace korvane
