/*
 * Drives AppRootState by hand and checks which jobs it starts, in which order and when. The clock
 * and the sync connection are fakes, and the jobs write a line into a shared log instead of doing
 * work. A test calls the state's entry points, moves virtual time on with advance() and then reads
 * the log with take(), which also empties it. No real time passes, so delays of hours can be
 * tested to the millisecond.
 */
#include "database/tables/tasks_table.h"
#include "features/shell/application/app_root_state.h"
#include "features/shell/application/sync_connection.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class FakeClock : public RootClock
{
public:
    struct Timer : RootTimer
    {
        // The clock keeps a plain pointer to each living timer, and the destructor takes it out
        // again so that advance() cannot reach a dead one. The clock therefore has to outlive its
        // timers.
        explicit Timer(FakeClock& owner) : clock(owner) { clock.timers.append(this); }
        ~Timer() override { clock.timers.removeAll(this); }
        // Starting a running timer again replaces its due time and callback, which is what lets a
        // debounce push its deadline back.
        void start(int intervalMs, bool isRepeating, std::function<void()> onTimeout) override
        {
            interval = intervalMs;
            repeating = isRepeating;
            due = clock.nowMs + intervalMs;
            callback = std::move(onTimeout);
            active = true;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }

        FakeClock& clock;
        qint64 interval = 0;
        qint64 due = 0;
        bool repeating = false;
        bool active = false;
        std::function<void()> callback;
    };

    QDate today() const override { return day; }
    std::unique_ptr<RootTimer> createTimer() override { return std::make_unique<Timer>(*this); }

    // Fires what falls due within the span, in order of due time, and searches afresh after each
    // callback. So a timer started by a callback still fires if it is due before the end, and a
    // repeating one can fire several times. A repeating interval must be above zero, or the loop
    // would not end.
    void advance(qint64 ms)
    {
        const qint64 end = nowMs + ms;
        while (true) {
            Timer* next = nullptr;
            for (Timer* timer : timers) {
                // The strict comparison lets the timer created first win when two are due at the
                // same moment.
                if (timer->active && timer->due <= end && (!next || timer->due < next->due))
                    next = timer;
            }
            if (!next)
                break;
            // Time stands at the due moment while the callback runs, so a timer started there
            // counts from that moment and not from the end of the span.
            nowMs = next->due;
            // The timer is moved on or switched off before its callback runs, so a stop() made
            // inside the callback is not undone afterwards.
            if (next->repeating)
                next->due += next->interval;
            else
                next->active = false;
            next->callback();
        }
        nowMs = end;
    }

    // The date is separate from nowMs: advancing by hours does not change it, and a test that
    // needs a new day sets it.
    QDate day{2026, 3, 28};
    qint64 nowMs = 0;
    QList<Timer*> timers;
};

class FakeSync : public SyncConnection
{
public:
    void connect(std::function<void(const QString&)> onFailure) override
    {
        ++connects;
        // Kept so that a test can report the failure later, after connect() has returned, as a
        // lost network would.
        failConnect = std::move(onFailure);
    }
    void disconnect() override { ++disconnects; }

    int connects = 0;
    int disconnects = 0;
    std::function<void(const QString&)> failConnect;
};

TaskEntry task(const char* id, const char* title = "Задача")
{
    TaskEntry entry;
    entry.id = QString::fromUtf8(id);
    entry.title = QString::fromUtf8(title);
    return entry;
}

// The open tasks' schedules, as the window's live map gives them.
QHash<QString, TaskSchedule> schedulesOf(const QList<TaskEntry>& tasks)
{
    QHash<QString, TaskSchedule> schedules;
    for (const TaskEntry& task : tasks)
        schedules.insert(task.id, TaskSchedule::of(task));
    return schedules;
}

class AppRootStateTest : public testing::Test
{
protected:
    AppRootStateTest()
    {
        AppRootJobs jobs;
        jobs.seedOnboarding = [this](const QString& user) { log.append(QStringLiteral("seed:") + user); };
        jobs.cancelTaskReminder = [this](const QString& id) { log.append(QStringLiteral("cancel:") + id); };
        jobs.rescheduleTaskNotificationsFor = [this](const QStringList& ids) {
            log.append(QStringLiteral("resched:") + ids.join(QLatin1Char('+')));
        };
        jobs.rescheduleAllNotifications = [this] { log.append(QStringLiteral("all")); };
        jobs.drainWidgetActions = [this] { log.append(QStringLiteral("drain")); };
        jobs.runAutoArchive = [this] { log.append(QStringLiteral("archive")); };
        // Throws in every test of this fixture, so afterFirstFrame() has to get past a failing
        // guard to reach the jobs that follow.
        jobs.startSessionGuard = [] { throw std::runtime_error("no guard"); };
        jobs.setDigestSnapshot = [this](int overdue, const QStringList& titles, int today) {
            log.append(QStringLiteral("digest:%1/%2/").arg(overdue).arg(today) + titles.join(QLatin1Char('|')));
        };
        jobs.scheduleDailyDigest = [this](bool on, int hour, int minute) {
            log.append(QStringLiteral("daily:%1 %2:%3").arg(on).arg(hour).arg(minute));
        };
        state = std::make_unique<AppRootState>(clock, &sync, jobs);
    }

    // Hands over the log and leaves it empty, so an expectation sees just what happened since the
    // previous take().
    QStringList take() { return std::exchange(log, {}); }

    // Members are destroyed in reverse order, so the state goes first, while the clock, the
    // connection and the log it refers to still exist. Keep it declared last.
    FakeClock clock;
    FakeSync sync;
    QStringList log;
    std::unique_ptr<AppRootState> state;
};

TEST_F(AppRootStateTest, SyncFollowsTheUserAndThePauseSetting)
{
    state->setCurrentUser(QStringLiteral("u1"));
    EXPECT_EQ(sync.connects, 1);
    EXPECT_EQ(take(), QStringList{QStringLiteral("seed:u1")});

    // Another user without a signed-out moment: no reconnect, no second seeding.
    state->setCurrentUser(QStringLiteral("u2"));
    EXPECT_EQ(sync.connects, 1);
    EXPECT_TRUE(take().isEmpty());

    AppSettings settings;
    settings.syncPaused = true;
    state->onSettings(settings);
    EXPECT_EQ(sync.disconnects, 1);
    state->onSettings(settings); // unchanged: nothing more
    EXPECT_EQ(sync.disconnects, 1);
    settings.syncPaused = false;
    state->onSettings(settings);
    EXPECT_EQ(sync.connects, 2);

    state->setCurrentUser(std::nullopt);
    EXPECT_EQ(sync.disconnects, 2);
    // Drops the daily digest lines that the onSettings calls above have logged, so that the next
    // check sees the seeding alone.
    take();
    state->setCurrentUser(QStringLiteral("u2"));
    EXPECT_EQ(take(), QStringList{QStringLiteral("seed:u2")}); // a new signed-in period
}

TEST_F(AppRootStateTest, AFailedConnectIsRetriedOnTheNextTrigger)
{
    AppSettings paused;
    // The pause is known before the user signs in, so signing in must not connect even once.
    paused.syncPaused = true;
    state->onSettings(paused);
    state->setCurrentUser(QStringLiteral("u1"));
    EXPECT_EQ(sync.connects, 0);

    state->onSettings(AppSettings{});
    ASSERT_EQ(sync.connects, 1);
    sync.failConnect(QStringLiteral("offline"));
    EXPECT_FALSE(state->isSyncConnected());
    // The same user again is no change in itself; it leads to a connect only because the failure
    // has marked the connection as down.
    state->setCurrentUser(QStringLiteral("u1"));
    EXPECT_EQ(sync.connects, 2);
}

TEST_F(AppRootStateTest, RemindersFollowTheTaskListIncrementallyAndDebounced)
{
    TaskEntry a = task("a");
    const TaskEntry b = task("b");
    // Neither task has a date or reminder, so there is nothing to plan. The list becomes the base
    // with which the next one is compared.
    state->onTaskSchedules(schedulesOf({a, b}));
    clock.advance(5000);
    EXPECT_TRUE(take().isEmpty()); // the first list only records

    // The changes come at 0, 300 and 600 ms and each restarts the 1200 ms wait. The loop ends at
    // 900 ms, 300 after the last change, so 900 more are needed. Task c is new only in the first
    // round but stays collected until the timer fires, hence a+c in one call.
    for (int i = 1; i <= 3; ++i) {
        a.dueDate = QDateTime(QDate(2026, 4, i), QTime(0, 0));
        state->onTaskSchedules(schedulesOf({a, b, task("c")}));
        clock.advance(300);
    }
    EXPECT_TRUE(take().isEmpty());
    clock.advance(1200 - 300);
    EXPECT_EQ(take(), QStringList{QStringLiteral("resched:a+c")});

    // Tasks gone from the list are cancelled one by one, while a is unchanged and is not planned
    // again. The log is sorted because the order of the cancellations is not part of the check.
    state->onTaskSchedules(schedulesOf({a}));
    clock.advance(1200);
    QStringList cancelled = take();
    cancelled.sort();
    EXPECT_EQ(cancelled, (QStringList{QStringLiteral("cancel:b"), QStringLiteral("cancel:c")}));

    // The assignee belongs to the compared schedule, so changing it alone, with the dates as they
    // were, plans the task again.
    a.assigneeUserId = QStringLiteral("u9");
    state->onTaskSchedules(schedulesOf({a}));
    clock.advance(1200);
    EXPECT_EQ(take(), QStringList{QStringLiteral("resched:a")});
}

// A task written before the first list arrived (the overlay wrote it while the
// window started) is in that list already: the first list plans the tasks that may
// still alert instead of leaving them to the full pass, and only those.
TEST_F(AppRootStateTest, TheFirstListPlansTheTasksThatMayStillAlert)
{
    const QDateTime morning(clock.day, QTime(9, 0));
    TaskEntry reminded = task("reminded");
    reminded.reminderAt = morning.addDays(1);
    // Due at midnight of the current day, which is already over by the clock but still counts,
    // because a due date is judged by its day. The task named past has both its dates before today
    // and is left out.
    TaskEntry dueToday = task("due");
    dueToday.dueDate = QDateTime(clock.day, QTime(0, 0));
    TaskEntry deadline = task("deadline");
    deadline.deadline = morning.addDays(30);
    TaskEntry past = task("past");
    past.reminderAt = morning.addDays(-1);
    past.dueDate = morning.addDays(-2);
    state->onTaskSchedules(schedulesOf({task("plain"), reminded, past, dueToday, deadline}));
    // Stops one millisecond short of the debounce, then takes that last one, to pin the delay
    // exactly. The ids arrive in alphabetical order although a QHash has no fixed one.
    clock.advance(AppRootState::kReminderDebounceMs - 1);
    EXPECT_TRUE(take().isEmpty());
    clock.advance(1);
    EXPECT_EQ(take(), QStringList{QStringLiteral("resched:deadline+due+reminded")});

    // The same list again is no change.
    state->onTaskSchedules(schedulesOf({task("plain"), reminded, past, dueToday, deadline}));
    clock.advance(AppRootState::kReminderDebounceMs);
    EXPECT_TRUE(take().isEmpty());
}

TEST_F(AppRootStateTest, TimersAfterTheFirstFrameAndTheDayCheck)
{
    state->afterFirstFrame(); // the failing session guard does not stop the rest
    EXPECT_EQ(take(), (QStringList{QStringLiteral("drain"), QStringLiteral("archive")}));
    clock.advance(5000);
    EXPECT_EQ(take(), QStringList{QStringLiteral("all")});
    // This is six hours in milliseconds, enough for the repeating day check to run. It plans
    // everything again only when the date differs from the last one seen, so the first span gives
    // nothing and the second, after the date is moved, gives one pass.
    clock.advance(21600 * 1000);
    EXPECT_TRUE(take().isEmpty()); // same day
    clock.day = clock.day.addDays(1);
    clock.advance(21600 * 1000);
    EXPECT_EQ(take(), QStringList{QStringLiteral("all")});
}

TEST_F(AppRootStateTest, ResumeDrainsOnlyAfterARealBackgroundStay)
{
    // Inactive means that the window lost focus but may still be visible, so coming back from it
    // starts nothing. Hidden counts as having been away.
    state->setLifecycleState(AppLifecycleState::Inactive);
    state->setLifecycleState(AppLifecycleState::Resumed);
    EXPECT_TRUE(take().isEmpty());
    state->setLifecycleState(AppLifecycleState::Hidden);
    state->setLifecycleState(AppLifecycleState::Resumed);
    EXPECT_EQ(take(), (QStringList{QStringLiteral("drain"), QStringLiteral("archive")}));
}

TEST_F(AppRootStateTest, DigestAndDailySchedule)
{
    state->onTodayTasks({task("t1", "  "), task("t2", "Купить"), task("t3", "Позвонить")});
    EXPECT_TRUE(take().isEmpty()); // overdue list not there yet
    // The snapshot waits until both lists have arrived. The counts include tasks with blank
    // titles, hence 2 and 3, while the titles skip them and start with the overdue ones.
    state->onOverdueTasks({task("o1", "Отчёт"), task("o2", "\t")});
    EXPECT_EQ(take(), QStringList{QStringLiteral("digest:2/3/Отчёт|Купить|Позвонить")});

    AppSettings settings;
    settings.dailyDigestEnabled = true;
    // 9 * 60 + 45 is 585 minutes, which is sent as hour 9 and minute 45. The log writes the switch
    // as 1 or 0 and does not pad the numbers.
    settings.dailyDigestMinutes = 9 * 60 + 45;
    state->onSettings(settings);
    EXPECT_EQ(take(), QStringList{QStringLiteral("daily:1 9:45")});
    // Notifications switched off do not change what is sent: the host checks that
    // when it shows the summary.
    settings.notificationsEnabled = false;
    state->onSettings(settings);
    EXPECT_EQ(take(), QStringList{QStringLiteral("daily:1 9:45")});
}

TEST_F(AppRootStateTest, EveryReloadOfTheSettingsSendsTheDigestTimeSplitIntoHourAndMinute)
{
    // The split rounds down, so -1 becomes hour -1 and minute 59 (-60 + 59). C++ division rounds
    // towards zero and would give hour 0 and minute -1.
    const struct
    {
        bool enabled;
        int minutes;
        const char* sent;
    } cases[] = {
        {true, 0, "daily:1 0:0"},
        {true, 59, "daily:1 0:59"},
        {true, 60, "daily:1 1:0"},
        {false, 8 * 60 + 30, "daily:0 8:30"},
        {true, 23 * 60 + 59, "daily:1 23:59"},
        {true, -1, "daily:1 -1:59"}, // rounded down, as a stored value gives it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        AppSettings settings;
        settings.dailyDigestEnabled = c.enabled;
        settings.dailyDigestMinutes = c.minutes;
        state->onSettings(settings);
        state->onSettings(settings); // a reload with nothing changed still sends it
        // Two equal lines are expected, one for each of the two calls, so skipping a send because
        // the settings are equal would fail here.
        EXPECT_EQ(take(), QStringList(2, QString::fromUtf8(c.sent)));
    }
}

TEST_F(AppRootStateTest, TheDigestSnapshotTakesTheFirstThreeNonBlankTitlesOverdueFirst)
{
    // A title counts as blank when nothing but whitespace is in it, yet a title that is used goes
    // out with its spaces and tabs kept. With four overdue tasks the count stays 4, but their
    // first three titles fill the room and none from today is sent.
    const struct
    {
        const char* name;
        QList<TaskEntry> overdue;
        QList<TaskEntry> today;
        const char* sent;
    } cases[] = {
        {"both empty", {}, {}, "digest:0/0/"},
        {"only blanks", {task("o1", " "), task("o2", "")}, {task("t1", "\t\n")}, "digest:2/1/"},
        {"overdue before today", {task("o1", "Отчёт")}, {task("t1", "Купить"), task("t2", "Позвонить")},
         "digest:1/2/Отчёт|Купить|Позвонить"},
        {"at most three", {task("o1", "А"), task("o2", "Б"), task("o3", "В"), task("o4", "Г")}, {task("t1", "Д")},
         "digest:4/1/А|Б|В"},
        {"sent untrimmed", {task("o1", "  Отчёт ")}, {task("t1", ""), task("t2", "Купить\t")}, "digest:1/2/  Отчёт |Купить\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state->onOverdueTasks(c.overdue);
        take(); // the today list of the case before is still held
        state->onTodayTasks(c.today);
        EXPECT_EQ(take(), QStringList{QString::fromUtf8(c.sent)});
    }
}

// The state keeps what the digest reads of the lists, not the lists: a copy held here
// would keep thousands of tasks alive after their owner replaced them by equal ones.
TEST_F(AppRootStateTest, TheDigestKeepsNoCopyOfTheLists)
{
    const QList<TaskEntry> overdue{task("o1", "Отчёт"), task("o2", "Сверка")};
    const QList<TaskEntry> today{task("t1", "Купить")};
    state->onOverdueTasks(overdue);
    state->onTodayTasks(today);
    EXPECT_EQ(take(), QStringList{QStringLiteral("digest:2/1/Отчёт|Сверка|Купить")});
    // A QList shares its data between copies and is detached only while it is the sole holder, so
    // a copy kept inside the state would make this false.
    EXPECT_TRUE(overdue.isDetached());
    EXPECT_TRUE(today.isDetached());
}

} // namespace
} // namespace korvane
