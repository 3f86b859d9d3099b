/*
 * Runs the user-facing task actions against a real controller and database, with a recording host
 * in place of the view. An action writes through the controller, then hands the host a message,
 * often with an undo callback, and updates the shared selection; the tests read the stored row,
 * the host's lists and the selection to check all three. The undo is kept by the host and runs
 * when a test calls host.undo(), by which time the TaskActions object that made it has usually
 * been destroyed.
 */
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_action_host.h"
#include "features/tasks/application/task_actions.h"
#include "features/tasks/application/task_controller_fixture.h"

namespace korvane {
namespace {

// Records what the view would show, and runs the undo on demand.
class RecordingHost : public TaskActionHost
{
public:
    bool isMounted() const override { return mounted; }
    void showMessage(const QString& text) override { messages << text; }
    void showUndo(const QString& text, std::function<void()> onUndo) override
    {
        // The suffix marks messages that came with an undo, so a comparison of texts also tells
        // the two kinds apart.
        messages << text + QStringLiteral(" [Отменить]");
        undo = std::move(onUndo);
    }
    void copyText(const QString& text) override { clipboard = text; }
    std::function<void(const QString&)> lateMessageSink() override
    {
        // Late messages go to a list of their own, which lets a test tell a report that bypassed
        // the view from one shown in it. The callback captures this, so the host has to outlive
        // it.
        return [this](const QString& text) { lateMessages << text; };
    }

    bool mounted = true;
    QStringList messages;
    QStringList lateMessages;
    QString clipboard;
    std::function<void()> undo;
};

class TaskActionsTest : public test::TaskControllerFixture
{
protected:
    // Gives a new object on each call, while the host, controller and selection behind it are
    // shared. Settings made on one result, such as an account, do not carry over to the next.
    TaskActions actions() { return TaskActions(hostPtr, controller(), selection); }
    TaskEntry task(const QString& id) { return storedTask(id); }
    void refuseWrites()
    {
        // The abort hits the insert into sync_crud, so a change that queues a row there fails as a
        // whole, while reads still work. The trigger is temporary: it lasts as long as the
        // database connection and leaves the stored schema unchanged.
        db().customStatement(QStringLiteral("CREATE TEMP TRIGGER refuse_writes BEFORE INSERT ON sync_crud "
                                            "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    void addItem(const QString& id, const QString& taskId, bool done)
    {
        TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(id, taskId, QStringLiteral("Шаг ") + id);
        item.isCompleted = done;
        db().insert(db().taskCheckItems(), item);
    }
    bool itemDone(const QString& id)
    {
        // The result is dereferenced unchecked, so the id must belong to an item that was added.
        return db().selectOne(db().taskCheckItems(), QStringLiteral("WHERE id = ?1"), {id})->isCompleted;
    }

    std::shared_ptr<RecordingHost> hostPtr = std::make_shared<RecordingHost>();
    // Refers to the object hostPtr owns, so hostPtr has to be declared first.
    RecordingHost& host = *hostPtr;
    SelectedTaskIds selection;
};

TEST_F(TaskActionsTest, UndoOfACompletionRestoresExactlyWhatItChanged)
{
    // A recurring task moves to its next date; its undo puts the old date back.
    addTask(QStringLiteral("r"), [](TasksCompanion& t) {
        t.dueDate = at(2026, 1, 15, 9);
        t.recurrenceRule = QStringLiteral("FREQ=DAILY");
    });
    selection.toggle(QStringLiteral("r"));
    ASSERT_TRUE(actions().completeWithUndo(task(QStringLiteral("r")), true));
    // Completing a daily task changes its due date, and the task drops out of the selection.
    EXPECT_NE(task(QStringLiteral("r")).dueDate, at(2026, 1, 15, 9));
    EXPECT_FALSE(selection.contains(QStringLiteral("r")));
    host.undo();
    EXPECT_EQ(task(QStringLiteral("r")).dueDate, at(2026, 1, 15, 9));
    EXPECT_FALSE(task(QStringLiteral("r")).isCompleted);

    // A plain task closes its open items; the undo reopens those and no others.
    addTask(QStringLiteral("p"));
    addItem(QStringLiteral("a"), QStringLiteral("p"), false);
    addItem(QStringLiteral("b"), QStringLiteral("p"), false);
    // This item is done before the task is completed. It shows that the undo remembers which items
    // the completion closed, instead of reopening the whole list.
    addItem(QStringLiteral("c"), QStringLiteral("p"), true);
    ASSERT_TRUE(actions().completeWithUndo(task(QStringLiteral("p")), true));
    EXPECT_TRUE(itemDone(QStringLiteral("a")));
    EXPECT_EQ(host.messages.last(), QStringLiteral("Задача выполнена [Отменить]"));
    host.undo();
    EXPECT_FALSE(task(QStringLiteral("p")).isCompleted);
    EXPECT_FALSE(itemDone(QStringLiteral("a")));
    EXPECT_FALSE(itemDone(QStringLiteral("b")));
    EXPECT_TRUE(itemDone(QStringLiteral("c")));
}

TEST_F(TaskActionsTest, AFailedWriteShowsItsMessageAndNoSuccess)
{
    addTask(QStringLiteral("t"), [](TasksCompanion& t) { t.dueDate = at(2026, 1, 14); });
    selection.toggle(QStringLiteral("t"));
    refuseWrites();
    // The row as it stood before the attempts; the loop compares against it to prove that a failed
    // action left no partial write.
    const TaskEntry before = task(QStringLiteral("t"));
    struct Case
    {
        const char* name;
        std::function<bool(TaskActions&)> run;
    };
    // The actions take different arguments but share one failure contract, so each is wrapped to
    // take a TaskActions and return its result: false, one message, no undo, and the row and the
    // selection unchanged.
    const std::vector<Case> cases{
        {"complete", [&](TaskActions& a) { return a.completeWithUndo(before, true); }},
        {"archive", [&](TaskActions& a) { return a.archiveWithUndo(before); }},
        {"delete", [&](TaskActions& a) { return a.deleteWithToast(before); }},
        {"reschedule", [&](TaskActions& a) { return a.rescheduleWithUndo(before, at(2026, 1, 20), QStringLiteral("ok")); }},
        {"many", [&](TaskActions& a) { return a.rescheduleManyWithUndo({before}, at(2026, 1, 20), QStringLiteral("ok")); }},
        {"tomorrow", [&](TaskActions& a) { return a.rescheduleTomorrow(before); }},
        {"priority", [&](TaskActions& a) { return a.setPriority(before, 1); }},
        {"project", [&](TaskActions& a) { return a.moveToProjectWithUndo(before, QStringLiteral("Дом"), QStringLiteral("p")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        // Emptied for each case, so an undo offered by an earlier one cannot be mistaken for this
        // one's.
        host.undo = nullptr;
        TaskActions a = actions();
        EXPECT_FALSE(c.run(a));
        EXPECT_EQ(host.messages, QStringList{QStringLiteral("Не удалось сохранить изменения")});
        EXPECT_FALSE(host.undo);
        EXPECT_EQ(task(QStringLiteral("t")), before);
        EXPECT_TRUE(selection.contains(QStringLiteral("t")));
    }
    host.messages.clear();
    // Duplicating returns the id of the copy instead of a bool, so failure shows as an empty
    // string, with a message of its own.
    EXPECT_EQ(actions().duplicateWithToast(before), QString());
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Не удалось дублировать задачу")});
}

TEST_F(TaskActionsTest, NoOpMovesWriteNothingAndSayNothing)
{
    addTask(QStringLiteral("t"), [](TasksCompanion& t) {
        t.dueDate = at(2026, 1, 15, 9);
        t.projectId = std::nullopt;
    });
    const TaskEntry before = task(QStringLiteral("t"));
    // The due date is 15 January 09:00 and the target 15 January 18:00. The day is the same, so
    // this counts as no move: the call succeeds and the stored time stays 09:00.
    EXPECT_TRUE(actions().rescheduleWithUndo(before, at(2026, 1, 15, 18), QStringLiteral("Срок изменён")));
    // The task has no project, and std::nullopt asks for none, so nothing moves whatever name is
    // passed along.
    EXPECT_TRUE(actions().moveToProjectWithUndo(before, QStringLiteral("Входящие"), std::nullopt));
    EXPECT_TRUE(actions().rescheduleManyWithUndo({}, at(2026, 1, 16), QStringLiteral("x")));
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(task(QStringLiteral("t")), before);
}

TEST_F(TaskActionsTest, RescheduleManyKeepsTimesUndoesAllAndClearsTheSelection)
{
    addTask(QStringLiteral("a"), [](TasksCompanion& t) { t.dueDate = at(2026, 1, 14, 18, 30); });
    addTask(QStringLiteral("b"), [](TasksCompanion& t) { t.dueDate = at(2026, 1, 10); });
    selection.toggle(QStringLiteral("a"));
    selection.toggle(QStringLiteral("b"));
    // Task "a" is listed twice, and one undo must still bring back its original date.
    ASSERT_TRUE(actions().rescheduleManyWithUndo({task(QStringLiteral("a")), task(QStringLiteral("b")), task(QStringLiteral("a"))},
                                                 at(2026, 1, 15), QStringLiteral("Просроченные перенесены на сегодня")));
    // The target gives the day and the task keeps its time: 14 January 18:30 becomes 15 January
    // 18:30, while "b", at midnight, stays at midnight.
    EXPECT_EQ(task(QStringLiteral("a")).dueDate, at(2026, 1, 15, 18, 30));
    EXPECT_EQ(task(QStringLiteral("b")).dueDate, at(2026, 1, 15));
    EXPECT_TRUE(selection.ids().isEmpty());
    host.undo();
    EXPECT_EQ(task(QStringLiteral("a")).dueDate, at(2026, 1, 14, 18, 30));
    EXPECT_EQ(task(QStringLiteral("b")).dueDate, at(2026, 1, 10));
}

TEST_F(TaskActionsTest, MessagesAfterTheViewIsGoneAreSkipped)
{
    addTask(QStringLiteral("t"));
    host.mounted = false;
    // With the view gone the returned id is empty even though the copy was written, so an empty
    // result does not by itself mean that the write failed.
    EXPECT_EQ(actions().duplicateWithToast(task(QStringLiteral("t"))), QString());
    EXPECT_EQ(db().select(db().tasks()).size(), 2); // the copy exists all the same
    EXPECT_TRUE(host.messages.isEmpty());
    host.mounted = true;
    EXPECT_TRUE(actions().copyTaskLink(task(QStringLiteral("t"))));
    // The first "t" is a fixed part of the path and the second is the task's id.
    EXPECT_EQ(host.clipboard, QStringLiteral("https://app.korvane.app/t/t"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Ссылка скопирована")});
    // A base written with a trailing slash still gives one slash before "t".
    TaskActions(hostPtr, controller(), selection, QStringLiteral("https://korvane.example//")).copyTaskLink(task(QStringLiteral("t")));
    EXPECT_EQ(host.clipboard, QStringLiteral("https://korvane.example/t/t"));
}

TEST_F(TaskActionsTest, AFailedUndoReportsWithoutTheView)
{
    addTask(QStringLiteral("t"));
    ASSERT_TRUE(actions().archiveWithUndo(task(QStringLiteral("t"))));
    // Writes are refused from here on, after the archive has gone through, so it is the undo that
    // fails.
    refuseWrites();
    host.undo();
    // The failure arrives through the late sink, and the task stays archived because the undo
    // wrote nothing.
    EXPECT_EQ(host.lateMessages, QStringList{QStringLiteral("Не удалось сохранить изменения")});
    EXPECT_TRUE(task(QStringLiteral("t")).isArchived);
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// An undo pressed after its account closed (sign-out, another account) writes
// nothing: the controller it would reach belongs to the closed account.
TEST_F(TaskActionsTest, AnUndoAfterTheAccountClosedDoesNothing)
{
    addTask(QStringLiteral("t"));
    auto account = std::make_unique<QObject>();
    // Kept in a variable because setAccount() applies to this object, and a second call to
    // actions() would return one without the account.
    TaskActions guarded = actions();
    guarded.setAccount(account.get());
    ASSERT_TRUE(guarded.completeWithUndo(task(QStringLiteral("t")), true));
    // Destroying the account object is what closes the account for the undo made above. The later
    // press is dropped silently, without a failure message.
    account.reset();
    host.undo();
    EXPECT_TRUE(task(QStringLiteral("t")).isCompleted);
    EXPECT_TRUE(host.lateMessages.isEmpty());

    // While the account is open the same undo reopens the task.
    account = std::make_unique<QObject>();
    guarded.setAccount(account.get());
    // The task is still completed from the first half, so passing false reopens it, and the undo
    // then makes it completed again.
    ASSERT_TRUE(guarded.completeWithUndo(task(QStringLiteral("t")), false));
    host.undo();
    EXPECT_TRUE(task(QStringLiteral("t")).isCompleted);
}

} // namespace
} // namespace korvane
