/*
 * Checks which alerts a task gets, when they are planned, and how a full pass over the tasks
 * behaves. Two paths are covered: rescheduleNotificationsFor() handles the given ids before it
 * returns, while syncNotifications() returns a future and works in batches with pauses, so a test
 * can change rows between them. Results are read from the fixture's notification service, which
 * holds the pending alerts and a log of calls. takeCalls() empties that log, so tests call it
 * before the step they want to measure.
 */
#include "features/tasks/application/task_controller_fixture.h"

#include "features/notifications/application/alert_schedule_file.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace korvane {
namespace {

class TaskAlertSchedulingTest : public test::TaskControllerFixture
{
};

TEST_F(TaskAlertSchedulingTest, OneTaskIsPlannedFromItsStoredRowAndTheSettings)
{
    struct Case
    {
        const char* name;
        std::function<void(TasksCompanion&)> task;
        std::function<void(SettingsRepository&)> settings;
        // Left empty when nobody is signed in.
        std::optional<QString> signedIn;
        QStringList planned;
        // Tells two empty outcomes apart. A completed or hidden task has a "cancel" call logged
        // for its id, while one whose dates merely give no alert ends with nothing planned and no
        // such call.
        bool cancelledAll;
    };
    const auto noSettings = [](SettingsRepository&) {};
    // The planned span ends at 22 January 12:00 inclusive: a reminder at that minute is kept and
    // one at 12:01 is not. A reminder on 15 January at 11:00 already counts as past. A due date at
    // midnight is treated as untimed and gets no alert.
    const Case cases[] = {
        {"untimed due date", [](TasksCompanion& t) { t.dueDate = at(2026, 1, 16); }, noSettings, {}, {}, false},
        {"timed due date", [](TasksCompanion& t) { t.dueDate = at(2026, 1, 16, 9); }, noSettings, {},
         {QStringLiteral("due 2026-01-16 09:00")}, false},
        {"deadline with a day's lead",
         [](TasksCompanion& t) {
             // The lead of 1440 minutes is one day, so this deadline gives two alerts, at 18
             // January 18:00 and at 17 January 18:00. The reminder adds a third.
             t.deadline = at(2026, 1, 18, 18);
             t.reminderAt = at(2026, 1, 18, 8);
         },
         [](SettingsRepository& s) { s.setDeadlineLeadMinutes(1440); }, {},
         {QStringLiteral("reminder 2026-01-18 08:00"), QStringLiteral("deadline 2026-01-18 18:00"),
          QStringLiteral("deadlineLead 2026-01-17 18:00")},
         false},
        {"no lead", [](TasksCompanion& t) { t.deadline = at(2026, 1, 18, 18); },
         [](SettingsRepository& s) { s.setDeadlineLeadMinutes(0); }, {}, {QStringLiteral("deadline 2026-01-18 18:00")}, false},
        {"the horizon's end is included", [](TasksCompanion& t) { t.reminderAt = at(2026, 1, 22, 12); }, noSettings, {},
         {QStringLiteral("reminder 2026-01-22 12:00")}, false},
        {"past the horizon", [](TasksCompanion& t) { t.reminderAt = at(2026, 1, 22, 12, 1); }, noSettings, {}, {}, false},
        {"in the past", [](TasksCompanion& t) { t.reminderAt = at(2026, 1, 15, 11); }, noSettings, {}, {}, false},
        {"alerts off", [](TasksCompanion& t) { t.reminderAt = at(2026, 1, 16, 9); },
         [](SettingsRepository& s) { s.setNotificationsEnabled(false); }, {}, {}, true},
        {"hide-others, assigned to someone else",
         [](TasksCompanion& t) {
             t.reminderAt = at(2026, 1, 16, 9);
             t.assigneeUserId = QStringLiteral("other");
         },
         [](SettingsRepository& s) { s.setHideOthersTasks(true); }, QStringLiteral("me"), {}, true},
        {"hide-others, assigned to me",
         [](TasksCompanion& t) {
             t.reminderAt = at(2026, 1, 16, 9);
             t.assigneeUserId = QStringLiteral("me");
         },
         [](SettingsRepository& s) { s.setHideOthersTasks(true); }, QStringLiteral("me"),
         {QStringLiteral("reminder 2026-01-16 09:00")}, false},
        {"hide-others, signed out",
         [](TasksCompanion& t) {
             t.reminderAt = at(2026, 1, 16, 9);
             // With nobody signed in there is no user to match the assignee against, so the task
             // is treated as someone else's.
             t.assigneeUserId = QStringLiteral("me");
         },
         [](SettingsRepository& s) { s.setHideOthersTasks(true); }, {}, {}, true},
        {"assigned, hide-others off",
         [](TasksCompanion& t) {
             t.reminderAt = at(2026, 1, 16, 9);
             t.assigneeUserId = QStringLiteral("other");
         },
         noSettings, QStringLiteral("me"), {QStringLiteral("reminder 2026-01-16 09:00")}, false},
        {"completed", [](TasksCompanion& t) {
             t.reminderAt = at(2026, 1, 16, 9);
             t.isCompleted = true;
         },
         noSettings, {}, {}, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id for each case, since the tasks of earlier cases stay in the database.
        const QString id = QStringLiteral("t%1").arg(index++);
        // The condition matches every settings row, so options set by one case do not leak into
        // the next.
        db().deleteWhere(db().settings(), QStringLiteral("1 = 1"));
        c.settings(settings());
        setCurrentUserId(c.signedIn);
        addTask(id, c.task);
        // An alert planned earlier, which every outcome must replace or cancel.
        notifications().scheduleTaskReminder(std::nullopt, ReminderKind::Reminder, id, QStringLiteral("old"),
                                             at(2026, 1, 15, 13));
        // Drops the log entry of the alert just seeded, leaving the calls made by the reschedule
        // below.
        notifications().takeCalls();

        controller().rescheduleNotificationsFor({id});
        EXPECT_EQ(plannedFor(id), c.planned);
        EXPECT_EQ(notifications().takeCalls().contains(QStringLiteral("cancel ") + id), c.cancelledAll);
    }
}

TEST_F(TaskAlertSchedulingTest, AlertsCarryTheTitleBodyAndPayload)
{
    addTask(QStringLiteral("t1"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Позвонить");
        t.dueDate = at(2026, 1, 16, 9);
        t.reminderAt = at(2026, 1, 16, 8);
    });
    controller().rescheduleNotificationsFor({QStringLiteral("t1")});
    // The alert's id is derived from the task and the kind, so the due alert can be looked up
    // without touching the reminder.
    const auto due = notifications().pendingAlert(taskAlertId(QStringLiteral("t1"), ReminderKind::Due));
    ASSERT_TRUE(due);
    EXPECT_EQ(due->title, QStringLiteral("Позвонить"));
    EXPECT_EQ(due->body, QStringLiteral("Запланировано на завтра в 09:00"));
    EXPECT_EQ(due->payload, QStringLiteral("task:t1"));

    // Shown when its time comes, and only then.
    notifications().setNow(at(2026, 1, 16, 8, 59));
    notifications().deliverDueAlerts();
    ASSERT_EQ(notifications().shown.size(), 1);
    EXPECT_EQ(notifications().shown.first().body, QStringLiteral("Срок завтра в 09:00"));
    notifications().setNow(at(2026, 1, 16, 9));
    notifications().deliverDueAlerts();
    // The shown list accumulates: the reminder from before and now the due alert. Delivered alerts
    // leave the pending list.
    EXPECT_EQ(notifications().shown.size(), 2);
    EXPECT_TRUE(notifications().pendingAlerts().isEmpty());
}

TEST_F(TaskAlertSchedulingTest, TheWholeRescheduleDropsAlertsThatNoLongerApply)
{
    for (const QString& id : {QStringLiteral("moved"), QStringLiteral("cleared"), QStringLiteral("kept"), QStringLiteral("done")})
        addTask(id, [](TasksCompanion& t) { t.reminderAt = at(2026, 1, 16, 9); });
    controller().rescheduleNotificationsFor({QStringLiteral("moved"), QStringLiteral("cleared"), QStringLiteral("kept"),
                                             QStringLiteral("done")});
    ASSERT_EQ(notifications().pendingAlerts().size(), 4);

    // While the app was closed: one reminder moved past the horizon, one removed,
    // one task completed.
    TasksCompanion moved;
    moved.reminderAt = at(2026, 2, 1, 9);
    db().update(db().tasks(), moved, QStringLiteral("id = ?1"), {QStringLiteral("moved")});
    TasksCompanion cleared;
    // An explicit null removes the stored reminder, which differs from a companion whose field was
    // never set.
    cleared.reminderAt = Value<QDateTime>::null();
    db().update(db().tasks(), cleared, QStringLiteral("id = ?1"), {QStringLiteral("cleared")});
    TasksCompanion done;
    done.isCompleted = true;
    db().update(db().tasks(), done, QStringLiteral("id = ?1"), {QStringLiteral("done")});

    waitFor(controller().syncNotifications());
    EXPECT_TRUE(plannedFor(QStringLiteral("moved")).isEmpty());
    EXPECT_TRUE(plannedFor(QStringLiteral("cleared")).isEmpty());
    EXPECT_TRUE(plannedFor(QStringLiteral("done")).isEmpty());
    EXPECT_EQ(plannedFor(QStringLiteral("kept")), QStringList{QStringLiteral("reminder 2026-01-16 09:00")});

    // With alerts switched off everything goes at once.
    settings().setNotificationsEnabled(false);
    notifications().takeCalls();
    waitFor(controller().syncNotifications());
    // One cancelAll replaces any per-task calls, so the pass does not walk the tasks when alerts
    // are off.
    EXPECT_EQ(notifications().takeCalls(), QStringList{QStringLiteral("cancelAll")});
    EXPECT_TRUE(notifications().pendingAlerts().isEmpty());
}

TEST_F(TaskAlertSchedulingTest, TheWholeReschedulePlansFourTasksAtATime)
{
    // The number is padded to two digits, which gives t00 to t10.
    for (int i = 0; i < 11; ++i)
        addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [](TasksCompanion& t) { t.dueDate = at(2026, 1, 16, 9); });

    QElapsedTimer elapsed;
    elapsed.start();
    const QFuture<void> job = controller().syncNotifications();
    // The first batch is planned before syncNotifications() returns, so four alerts are pending
    // without the event loop having run.
    EXPECT_EQ(notifications().pendingAlerts().size(), 4);
    waitFor(job);
    EXPECT_EQ(notifications().pendingAlerts().size(), 11);
    // Three batches, each followed by its pause.
    EXPECT_GE(elapsed.elapsed(), 3 * TaskAlertScheduler::kBatchPause.count());
}

// Each batch plans its tasks as they are stored when its turn comes, not as they were
// when the job began: a task finished meanwhile gets no alert.
TEST_F(TaskAlertSchedulingTest, TheWholeReschedulePlansEachBatchFromItsRowsAsTheyStandThen)
{
    // In the open-task order t00 to t10: the first batch is t00 to t03.
    for (int i = 0; i < 11; ++i) {
        addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [i](TasksCompanion& t) {
            t.dueDate = at(2026, 1, 16, 9);
            // Fixes the order of the tasks, so that it is known which ones are still waiting after
            // the first batch.
            t.sortOrder = qint64(i);
        });
    }

    const QFuture<void> job = controller().syncNotifications();
    ASSERT_EQ(notifications().pendingAlerts().size(), 4);
    TasksCompanion done;
    done.isCompleted = true;
    // The three changed tasks all lie beyond the first batch: t05 falls in the second, t04 to t07,
    // and t08 and t10 in the third.
    db().update(db().tasks(), done, QStringLiteral("id = ?1"), {QStringLiteral("t05")});
    TasksCompanion archived;
    archived.isArchived = true;
    db().update(db().tasks(), archived, QStringLiteral("id = ?1"), {QStringLiteral("t08")});
    db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {QStringLiteral("t10")});
    waitFor(job);

    EXPECT_TRUE(plannedFor(QStringLiteral("t05")).isEmpty());
    EXPECT_TRUE(plannedFor(QStringLiteral("t08")).isEmpty());
    EXPECT_TRUE(plannedFor(QStringLiteral("t10")).isEmpty());
    // Eleven tasks less the completed, the archived and the deleted one.
    EXPECT_EQ(notifications().pendingAlerts().size(), 8);
}

// A long list is read a few hundred tasks at a time: each task is planned from its
// own row whichever read it falls in, and the finished and gone ones at the edges of
// the reads lose their alerts.
TEST_F(TaskAlertSchedulingTest, ALongListPlansEachTaskFromItsOwnRowAcrossTheReads)
{
    constexpr int kRead = TaskAlertScheduler::kRowsReadTogether;
    QStringList ids;
    // Two full reads and a third of three rows, so the list has both full and partial reads.
    for (int i = 0; i < 2 * kRead + 3; ++i) {
        ids << QStringLiteral("t%1").arg(i, 4, 10, QLatin1Char('0'));
        // Reminders are a minute apart, starting at 08:00, so an alert planned from a neighbouring
        // row would show a wrong time.
        addTask(ids.last(), [i](TasksCompanion& t) { t.reminderAt = at(2026, 1, 16, 8).addSecs(60 * i); });
    }
    controller().rescheduleNotificationsFor(ids);
    ASSERT_EQ(notifications().pendingAlerts().size(), ids.size());

    // The last row of the first read, the first row of the second, and the last row of all: the
    // places where an error of one in splitting the ids would show.
    const QStringList finished{ids.at(kRead - 1), ids.at(kRead), ids.last()};
    TasksCompanion done;
    done.isCompleted = true;
    for (const QString& id : finished)
        db().update(db().tasks(), done, QStringLiteral("id = ?1"), {id});
    // The first row of the third read. Its id is still passed in, so the read returns fewer rows
    // than ids, and the rows after it must still be matched to their own ids.
    const QString gone = ids.at(2 * kRead);
    db().deleteWhere(db().tasks(), QStringLiteral("id = ?1"), {gone});
    // The second pass runs over alerts that are already planned, so it must cancel those of the
    // finished and deleted tasks as well as replan the others.
    controller().rescheduleNotificationsFor(ids);

    for (int i = 0; i < ids.size(); ++i) {
        const QString& id = ids.at(i);
        if (finished.contains(id) || id == gone) {
            EXPECT_TRUE(plannedFor(id).isEmpty()) << id.toStdString();
            continue;
        }
        const QString when = at(2026, 1, 16, 8).addSecs(60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        EXPECT_EQ(plannedFor(id), QStringList{QStringLiteral("reminder ") + when}) << id.toStdString();
    }
}

// A batch that fails ends the job: neither the later batches nor the cancelling
// of finished tasks' alerts run.
TEST_F(TaskAlertSchedulingTest, AFailedBatchStopsTheWholeJob)
{
    for (int i = 0; i < 11; ++i)
        addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [](TasksCompanion& t) { t.dueDate = at(2026, 1, 16, 9); });
    addTask(QStringLiteral("done"), [](TasksCompanion& t) {
        // A finished task with a reminder, whose alerts the job would cancel at its end; the
        // missing "cancel done" call is the proof that the job stopped early.
        t.reminderAt = at(2026, 1, 16, 9);
        t.isCompleted = true;
    });
    notifications().takeCalls();
    notifications().failToSchedule = QStringLiteral("t05");

    waitFor(controller().syncNotifications());
    // Skipping t05 alone would leave ten of the eleven alerts, so fewer than ten shows that other
    // tasks went unplanned as well.
    EXPECT_LT(notifications().pendingAlerts().size(), 10);
    EXPECT_FALSE(notifications().takeCalls().contains(QStringLiteral("cancel done")));
}

// A planning pass writes the schedule file once, off the UI thread, and a pass that
// changes nothing does not write it at all.
TEST_F(TaskAlertSchedulingTest, APlanningPassWritesTheScheduleOnceOffTheUiThread)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scheduled_alerts.json"));
    notifications().useScheduleFile(file);
    QList<QThread*> writers;
    // A direct connection runs the lambda in the thread that emits the signal, which is how the
    // writing thread is recorded. A queued one would report the receiver's thread instead.
    QObject::connect(&notifications().scheduleWriter(), &AlertScheduleWriter::saved, &notifications().scheduleWriter(),
                     [&](const QString&) { writers << QThread::currentThread(); }, Qt::DirectConnection);
    for (int i = 0; i < 11; ++i)
        addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [](TasksCompanion& t) { t.dueDate = at(2026, 1, 16, 9); });

    waitFor(controller().syncNotifications());
    QSignalSpy saved(&notifications().scheduleWriter(), &AlertScheduleWriter::saved);
    // Runs the event loop until the file has been saved, or fails after 5000 milliseconds.
    ASSERT_TRUE(saved.wait(5000));
    // The list of writers is filled from another thread, so the writer has to finish before the
    // list is read here.
    notifications().scheduleWriter().waitForDone();
    ASSERT_EQ(writers.size(), 1);
    EXPECT_NE(writers.first(), QThread::currentThread());
    EXPECT_EQ(AlertScheduleFile::load(file).size(), 11);

    // The same eleven tasks are planned again with the same alerts. Even the explicit
    // saveSchedule() finds nothing new to store, so the count of writes stays at one.
    waitFor(controller().syncNotifications());
    notifications().saveSchedule();
    notifications().scheduleWriter().waitForDone();
    EXPECT_EQ(writers.size(), 1);
}

} // namespace
} // namespace korvane
