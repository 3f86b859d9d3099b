/*
 * Runs task commands through the controller and checks what follows the write: how often the write
 * hook ran and which alerts were scheduled or cancelled. The rule tested is one hook run for a
 * command that wrote, and none for a command that failed or had nothing to do. The last test
 * builds the controller from providers in its own scope instead of taking the fixture's.
 */
#include "features/notifications/application/notification_service_provider.h"
#include "features/tasks/application/auto_archive_service.h"
#include "features/tasks/application/task_controller_fixture.h"
#include "features/tasks/application/task_controller_provider.h"
#include "features/tasks/application/task_repository_provider.h"
#include "database/database_providers.h"
#include "shared/util/user_facing_error.h"

namespace korvane {
namespace {

class TaskControllerTest : public test::TaskControllerFixture
{
};

TEST_F(TaskControllerTest, AddingPlansTheNewTaskAndStampsTheSignedInUser)
{
    struct Case
    {
        std::optional<QString> user;
    };
    for (const Case& c : {Case{std::nullopt}, Case{QStringLiteral("user-1")}}) {
        SCOPED_TRACE(c.user.value_or(QStringLiteral("signed out")).toStdString());
        setCurrentUserId(c.user);
        TaskDraft draft;
        draft.title = QStringLiteral("Созвон");
        draft.dueDate = at(2026, 1, 16, 10);
        const int before = publishes();
        controller().addTask(draft);
        // IS matches a null user_id, where = would find no row in the signed-out round. Both
        // rounds write to the same database, so the user picks out the one task just added.
        const QList<TaskEntry> tasks = db().select(db().tasks(), QStringLiteral("WHERE user_id IS ?1"),
                                                   {c.user ? SqlValue(*c.user) : SqlValue()});
        ASSERT_EQ(tasks.size(), 1);
        EXPECT_EQ(plannedFor(tasks.first().id), QStringList{QStringLiteral("due 2026-01-16 10:00")});
        EXPECT_EQ(publishes(), before + 1);
    }
}

// Blank names throw before the hook runs. The two calls with empty lists do not throw, yet they
// publish nothing either.
TEST_F(TaskControllerTest, AFailedCommandPublishesNothingAndTouchesNoAlert)
{
    addTask(QStringLiteral("t1"), [](TasksCompanion& t) { t.reminderAt = at(2026, 1, 16, 9); });
    EXPECT_THROW(controller().updateTask(QStringLiteral("t1"), QStringLiteral("  "), TaskPriority::P1), UserFacingError);
    EXPECT_THROW(controller().createLabel(QStringLiteral(" ")), UserFacingError);
    TaskDraft blank;
    EXPECT_THROW(controller().addTask(blank), UserFacingError);
    controller().deleteTasksBulk({});
    controller().reopenCheckItems({});
    EXPECT_EQ(publishes(), 0);
    EXPECT_TRUE(notifications().takeCalls().isEmpty());
}

TEST_F(TaskControllerTest, EachCommandFollowsUpOnItsTaskAlerts)
{
    addTask(QStringLiteral("t1"), [](TasksCompanion& t) { t.reminderAt = at(2026, 1, 16, 9); });
    const QString t1 = QStringLiteral("t1");
    const QString cancelT1 = QStringLiteral("cancel t1");
    // A plan names all four kinds, with none where the task has no such date. Here just the
    // reminder is set, and no case moves it, so the same list serves to the end.
    const QStringList planT1{QStringLiteral("schedule t1 reminder 2026-01-16 09:00"), QStringLiteral("schedule t1 deadline none"),
                             QStringLiteral("schedule t1 deadlineLead none"), QStringLiteral("schedule t1 due none")};
    struct Case
    {
        const char* name;
        std::function<void()> command;
        QStringList calls;
    };
    // The order matters: unarchive, restore and reopen each undo the step before them, and the
    // bulk delete comes last because nothing brings the task back after it. The first five
    // commands cannot affect a date, so they expect no alert calls. The edit and the quick edit
    // plan again although the dates stay as they were.
    const Case cases[] = {
        {"priority", [&] { controller().setPriority(t1, TaskPriority::P1); }, {}},
        {"project", [&] { controller().setProject(t1, std::nullopt); }, {}},
        {"section", [&] { controller().setSection(t1, std::nullopt); }, {}},
        {"assignee", [&] { controller().setAssignee(t1, QStringLiteral("other")); }, {}},
        {"labels", [&] { controller().setTaskLabels(t1, {QStringLiteral("a")}); }, {}},
        {"reminder", [&] { controller().setReminderAt(t1, at(2026, 1, 16, 9)); }, planT1},
        {"deadline", [&] { controller().setDeadline(t1, std::nullopt); }, planT1},
        {"due date", [&] { controller().setDueDate(t1, std::nullopt); }, planT1},
        {"edit", [&] { controller().updateTask(t1, QStringLiteral("Задача"), TaskPriority::P2); }, planT1},
        {"quick edit", [&] { controller().applyQuickEditToTask(t1, QStringLiteral("Задача p3")); }, planT1},
        {"archive", [&] { controller().archiveTask(t1); }, {cancelT1}},
        {"unarchive", [&] { controller().unarchiveTask(t1); }, planT1},
        {"delete", [&] { controller().deleteTask(t1); }, {cancelT1}},
        {"restore", [&] { controller().restoreTask(t1); }, planT1},
        {"complete", [&] { controller().setCompleted(t1, true); }, {cancelT1}},
        {"reopen", [&] { controller().setCompleted(t1, false); }, planT1},
        {"bulk delete", [&] { controller().deleteTasksBulk({t1, QStringLiteral("missing")}); },
         {cancelT1, QStringLiteral("cancel missing")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = publishes();
        c.command();
        // One command is one hook run, even for the bulk delete of two ids.
        EXPECT_EQ(publishes(), before + 1);
        // Taking the calls empties the recorder, so each case sees its own. The id missing is
        // cancelled although no task was added under it.
        EXPECT_EQ(notifications().takeCalls(), c.calls);
    }
    EXPECT_EQ(controller().createLabel(QStringLiteral("метка")).isEmpty(), false);
}

// The clock stands at 12:00 on 15 January, past the 09:00 due time. The daily rule gives 16
// January at the same hour, and the alert is found under the same id r, so the task moves on
// rather than being replaced.
TEST_F(TaskControllerTest, CompletingARecurringTaskPlansItsNextDate)
{
    addTask(QStringLiteral("r"), [](TasksCompanion& t) {
        t.recurrenceRule = QStringLiteral("daily");
        t.dueDate = at(2026, 1, 15, 9);
    });
    EXPECT_TRUE(controller().setCompleted(QStringLiteral("r"), true).isEmpty());
    EXPECT_EQ(plannedFor(QStringLiteral("r")), QStringList{QStringLiteral("due 2026-01-16 09:00")});
}

TEST_F(TaskControllerTest, RescheduleManyAndDuplicatePlanEveryTaskTheyTouch)
{
    addTask(QStringLiteral("a"));
    addTask(QStringLiteral("b"));
    controller().rescheduleTasks({QStringLiteral("a"), QStringLiteral("b")}, at(2026, 1, 17, 8));
    EXPECT_EQ(plannedFor(QStringLiteral("a")), QStringList{QStringLiteral("due 2026-01-17 08:00")});
    EXPECT_EQ(plannedFor(QStringLiteral("b")), QStringList{QStringLiteral("due 2026-01-17 08:00")});

    // The copy has its own id and so needs its own plan. It takes the date of a, which is 17
    // January at 08:00 by now.
    const QString copy = controller().duplicateTask(QStringLiteral("a"));
    EXPECT_EQ(plannedFor(copy), QStringList{QStringLiteral("due 2026-01-17 08:00")});
    // Drops the calls made so far, so the list checked below can come just from duplicating a
    // missing task, which returns an empty id and does not throw.
    notifications().takeCalls();
    EXPECT_EQ(controller().duplicateTask(QStringLiteral("missing")), QString());
    EXPECT_TRUE(notifications().takeCalls().isEmpty());
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

TEST_F(TaskControllerTest, TheProvidersWireOneControllerPerScope)
{
    // Declared before the scope, so it outlives the scope and the controller in it that holds a
    // pointer or reference to it.
    test::RecordingNotificationService notifications;
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &db());
    scope.overrideWithValue(notificationServiceProvider, static_cast<NotificationService*>(&notifications));
    const auto controller = scope.read(taskControllerProvider);
    ASSERT_TRUE(controller);
    EXPECT_EQ(scope.read(taskControllerProvider), controller);
    EXPECT_TRUE(scope.read(autoArchiveServiceProvider));
    EXPECT_TRUE(scope.read(quickAddParserProvider));

    TaskDraft draft;
    draft.title = QStringLiteral("Через провайдеры");
    // The fixture's fixed clock was not given to this controller, so the reminder is set an hour
    // from the real time to lie ahead.
    draft.reminderAt = QDateTime::currentDateTime().addSecs(3600);
    controller->addTask(draft);
    EXPECT_EQ(notifications.pendingAlerts().size(), 1);
    EXPECT_EQ(db().select(db().activityLog()).size(), 1);

    // A scope with no overrides cannot build the controller: the read throws instead of returning
    // null.
    ProviderScope missing;
    EXPECT_THROW(missing.read(taskControllerProvider), UnimplementedError);
}

} // namespace
} // namespace korvane
