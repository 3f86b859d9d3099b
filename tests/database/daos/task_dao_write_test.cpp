/*
 * Checks what the task DAO's write methods leave in the tables: creation, partial updates, state
 * changes, assignee, labels, duplication and archiving by cutoff. Apart from the two createTask
 * tests, every test seeds its rows through addOldTask, which puts both stamps at kLongAgo, then
 * calls the DAO and reads the rows back with storedTask. A stamp later than kLongAgo therefore
 * means that a write touched the row, and an unchanged one that it did not. Looped cases share one
 * database, so those that write successfully use a separate task id each, while the refusal cases
 * count on empty tables after every attempt.
 */
#include "database/daos/task_dao_test_support.h"

#include "database/schema/invalid_data_error.h"
#include "database/sync/sync_database.h"
#include "shared/util/user_facing_error.h"
#include "support/test_values.h"

#include <QThread>

namespace korvane {
namespace {

using test::kLongAgo;

// Seeding and checking go together here: addOldTask puts the stamps far in the past, and isRecent
// then accepts only a stamp written during the test.
class TaskWritesTest : public test::TaskDaoFixture
{
protected:
    // A task last written long ago, so that a new stamp is plain to see.
    void addOldTask(const QString& id, const std::function<void(TasksCompanion&)>& edit = {})
    {
        // The caller's edit runs after the default stamps, so it can override them; the
        // archivedTaskIdsBefore test depends on this to choose its own updatedAt. The default edit
        // is an empty std::function, and calling that would throw, hence the test before the call.
        addTask(id, [&](TasksCompanion& task) {
            task.createdAt = kLongAgo;
            task.updatedAt = kLongAgo;
            if (edit)
                edit(task);
        });
    }

    // Both ends are inclusive because the write may fall in the same millisecond as either clock
    // reading. The caller has to read `before` ahead of the DAO call, or a correct stamp could lie
    // outside the range.
    static bool isRecent(const QDateTime& stamp, const QDateTime& before)
    {
        return stamp >= before && stamp <= QDateTime::currentDateTime();
    }
};

TEST_F(TaskWritesTest, CreateTaskLinksLabelsCreatingMissingOnes)
{
    // The signed-in user differs from the task's own userId, so the checks below can tell which of
    // the two ends up on the task and which on a newly created label.
    setCurrentUserId(QStringLiteral("user-7"));
    const QString existing = addLabel(QStringLiteral("Дом"));
    TasksCompanion task = TasksCompanion::insert(QStringLiteral("new-task"), QStringLiteral("Купить хлеб"));
    task.userId = QStringLiteral("owner");

    // The names cover an existing label, a padded new one and a repeat of it. " Магазин " trims to
    // "Магазин", so three names give one new label and two links.
    const QString id = tasks().createTask(task, {"Дом", " Магазин ", "Магазин"});

    EXPECT_EQ(id, QStringLiteral("new-task"));
    const TaskEntry stored = storedTask(id);
    EXPECT_EQ(stored.title, QStringLiteral("Купить хлеб"));
    EXPECT_EQ(stored.priority, 4);
    EXPECT_EQ(stored.revision, 1);
    EXPECT_FALSE(stored.updatedByUserId);
    EXPECT_EQ(stored.userId, QStringLiteral("owner")) << "the caller's user column, not the signed-in user";
    EXPECT_EQ(labelNamesOf(id), (QStringList{"Дом", "Магазин"})) << "a name given twice links once";
    EXPECT_EQ(labels().findByName(QStringLiteral("Дом"))->id, existing);
    // Only the label that had to be created takes the signed-in user; the existing one is found
    // again under its old id.
    EXPECT_EQ(labels().findByName(QStringLiteral("Магазин"))->userId, QStringLiteral("user-7"));
    EXPECT_EQ(count(QStringLiteral("task_labels")), 2);
}

TEST_F(TaskWritesTest, CreateTaskRefusalsLeaveNothingBehind)
{
    struct Case
    {
        const char* name;
        TasksCompanion task;
        QStringList labelNames;
        // Chooses the exception expected: true means UserFacingError with the message checked
        // below, false means InvalidDataError.
        bool userFacing;
    };
    // Built field by field because insert() takes an id, and here the id column has to stay
    // absent.
    TasksCompanion withoutId;
    withoutId.title = QStringLiteral("Без id");
    // The first three cases also carry the valid name "Новая". In the first it stands ahead of the
    // blank one, so a label row created before the refusal and not undone would show up in the
    // counts.
    const QList<Case> cases{
        {"blank label name", TasksCompanion::insert(QStringLiteral("a"), QStringLiteral("Задача")), {"Новая", "  "}, true},
        {"blank title", TasksCompanion::insert(QStringLiteral("b"), QString()), {"Новая"}, false},
        {"no id", withoutId, {"Новая"}, false},
        {"label name too long", TasksCompanion::insert(QStringLiteral("c"), QStringLiteral("Задача")),
         {QString(51, QLatin1Char('x'))}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            tasks().createTask(c.task, c.labelNames);
            // Reached only when createTask returns normally; without it a case that was wrongly
            // accepted would skip both handlers and could pass this part unnoticed.
            ADD_FAILURE() << "expected a refusal";
        } catch (const UserFacingError& error) {
            EXPECT_TRUE(c.userFacing);
            EXPECT_EQ(error.message(), QStringLiteral("Введите название метки"));
        } catch (const InvalidDataError&) {
            EXPECT_FALSE(c.userFacing);
        }
        // Zero is the right count after each case, not just the first, because no case may
        // succeed. The upload queue is checked too, since a refused task must not be sent on.
        EXPECT_EQ(count(QStringLiteral("tasks")), 0);
        EXPECT_EQ(count(QStringLiteral("labels")), 0);
        EXPECT_EQ(count(QStringLiteral("task_labels")), 0);
        EXPECT_EQ(pendingUploads(), 0);
    }
}

TEST_F(TaskWritesTest, UpdateTaskDetailsWritesOnlyWhatItIsGiven)
{
    // Fills columns that the updates leave out as well as those they set, so an update that
    // overwrote an unmentioned column would differ from the expected row.
    const auto seed = [](TasksCompanion& task) {
        task.title = QStringLiteral("Старое");
        task.note = QStringLiteral("Заметка");
        task.sectionId = QStringLiteral("section-1");
        task.projectId = QStringLiteral("project-1");
        task.priority = 3;
        task.isCompleted = true;
        task.completedAt = kLongAgo;
        task.assigneeUserId = QStringLiteral("u1");
        task.sortOrder = 7;
    };
    struct Case
    {
        const char* name;
        TaskDetailsUpdate update;
        // Applied to the row as read before the update, so each case states only its difference
        // and the rest of the row is expected unchanged.
        std::function<void(TaskEntry&)> expectedChange;
    };
    // A field has three states: absent keeps the column, a value replaces it, and a present null
    // clears it. With only note given as null, sectionId stays "section-1" and note becomes empty.
    const QList<Case> cases{
        {"title trimmed, Unicode spaces too", {.title = QStringLiteral("\u00a0 Новое\t")}, [](TaskEntry& t) { t.title = QStringLiteral("Новое"); }},
        {"priority", {.priority = 1}, [](TaskEntry& t) { t.priority = 1; }},
        {"present NULL section detaches", {.sectionId = Value<QString>::null()}, [](TaskEntry& t) { t.sectionId.reset(); }},
        {"absent section is kept, note cleared", {.note = Value<QString>::null()}, [](TaskEntry& t) { t.note.reset(); }},
        {"dates and fee", {.dueDate = kLongAgo.addDays(3), .feeAmount = qint64(15000), .feeCurrency = QStringLiteral("₽")},
         [](TaskEntry& t) {
             t.dueDate = kLongAgo.addDays(3);
             t.feeAmount = 15000;
             t.feeCurrency = QStringLiteral("₽");
         }},
        {"nothing given still stamps", {}, [](TaskEntry&) {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("task-%1").arg(++n);
        addOldTask(id, seed);
        TaskEntry expected = storedTask(id);
        const QDateTime before = QDateTime::currentDateTime();

        // The return value is the number of rows written, and it is 1 even for the empty update,
        // because that still moves the stamp.
        EXPECT_EQ(tasks().updateTaskDetails(id, c.update), 1);

        const TaskEntry stored = storedTask(id);
        EXPECT_TRUE(isRecent(stored.updatedAt, before));
        c.expectedChange(expected);
        // The exact instant cannot be known beforehand. Once isRecent has accepted it, it is
        // copied over so that the whole rows can be compared.
        expected.updatedAt = stored.updatedAt;
        EXPECT_EQ(stored, expected);
    }
}

TEST_F(TaskWritesTest, UpdateTaskDetailsRefusesABlankTitleAndIgnoresUnknownIds)
{
    addOldTask(QStringLiteral("t"));
    // Three spaces trim to nothing, which counts as a blank title. The refusal must come before
    // any write, so both the seeded title and the old stamp are still there afterwards.
    EXPECT_THROW(tasks().updateTaskDetails(QStringLiteral("t"), {.title = QStringLiteral("   ")}), InvalidDataError);
    EXPECT_EQ(storedTask(QStringLiteral("t")).title, QStringLiteral("Задача t"));
    EXPECT_EQ(storedTask(QStringLiteral("t")).updatedAt, kLongAgo);
    // An unknown id is not an error: no row matches and the call returns 0.
    EXPECT_EQ(tasks().updateTaskDetails(QStringLiteral("missing"), {.title = QStringLiteral("Новое")}), 0);
}

// What each state change moves, and that every stamp of one call is one instant.
TEST_F(TaskWritesTest, StateChangesMoveOnlyTheirOwnColumns)
{
    // The cases fill these four flags by position, so their order here gives the meaning of every
    // row of the table. The defaulted comparison lets one check cover all four.
    struct State
    {
        bool completed;
        bool hasCompletedAt;
        bool archived;
        bool deleted;
        bool operator==(const State&) const = default;
    };
    struct Case
    {
        const char* name;
        State before;
        std::function<qint64(TaskDao&, const QString&)> change;
        State after;
    };
    // Each case pairs the flags before and after one call. "reopen" goes from true, true, true,
    // false to false, false, true, false: completion and its time are cleared together, and the
    // archive flag stays.
    const QList<Case> cases{
        {"complete", {false, false, false, false}, [](TaskDao& d, const QString& id) { return d.toggleTask(id, true); },
         {true, true, false, false}},
        {"reopen", {true, true, true, false}, [](TaskDao& d, const QString& id) { return d.toggleTask(id, false); },
         {false, false, true, false}},
        {"advance recurring", {true, true, false, false},
         [](TaskDao& d, const QString& id) { return d.advanceRecurringTask(id, kLongAgo.addDays(7)); },
         {false, false, false, false}},
        {"archive", {true, true, false, false}, [](TaskDao& d, const QString& id) { return d.archiveTask(id); },
         {true, true, true, false}},
        {"unarchive", {false, false, true, true}, [](TaskDao& d, const QString& id) { return d.unarchiveTask(id); },
         {false, false, false, true}},
        {"delete", {true, true, true, false}, [](TaskDao& d, const QString& id) { return d.deleteTask(id); },
         {true, true, true, true}},
        {"restore keeps the archive", {false, false, true, true}, [](TaskDao& d, const QString& id) { return d.restoreTask(id); },
         {false, false, true, false}},
        {"restore of a live task only stamps", {false, false, false, false},
         [](TaskDao& d, const QString& id) { return d.restoreTask(id); }, {false, false, false, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("task-%1").arg(++n);
        addOldTask(id, [&](TasksCompanion& task) {
            task.isCompleted = c.before.completed;
            // Both arms are spelled as Value<QDateTime> to give the conditional one type; the
            // second writes an explicit null rather than leaving the column absent.
            task.completedAt = c.before.hasCompletedAt ? Value<QDateTime>(kLongAgo) : Value<QDateTime>::null();
            task.isArchived = c.before.archived;
            task.deletedAt = c.before.deleted ? Value<QDateTime>(kLongAgo) : Value<QDateTime>::null();
            // Set in every case so that a call which cleared or moved the reminder would be
            // noticed, including advanceRecurringTask called without a reminder argument.
            task.reminderAt = kLongAgo.addDays(1);
        });
        const QDateTime before = QDateTime::currentDateTime();

        EXPECT_EQ(c.change(tasks(), id), 1);

        const TaskEntry stored = storedTask(id);
        EXPECT_EQ((State{stored.isCompleted, stored.completedAt.has_value(), stored.isArchived, stored.deletedAt.has_value()}), c.after);
        EXPECT_TRUE(isRecent(stored.updatedAt, before));
        // Only a time set by this call has to match updatedAt. In "archive" the task was completed
        // at kLongAgo already, so its completion time is rightly older than the new stamp.
        if (stored.completedAt && !c.before.hasCompletedAt) {
            EXPECT_EQ(stored.completedAt, stored.updatedAt);
        }
        if (stored.deletedAt && !c.before.deleted) {
            EXPECT_EQ(stored.deletedAt, stored.updatedAt);
        }
        EXPECT_EQ(stored.reminderAt, kLongAgo.addDays(1)) << "only the given reminder moves";
        EXPECT_EQ(stored.createdAt, kLongAgo);
    }
}

TEST_F(TaskWritesTest, CompletingTwiceStampsANewCompletionTime)
{
    addOldTask(QStringLiteral("t"));
    tasks().toggleTask(QStringLiteral("t"), true);
    const QDateTime first = *storedTask(QStringLiteral("t")).completedAt;
    // The second completion must be strictly later than the first; without the pause both calls
    // could read the same millisecond and the comparison would fail.
    QThread::msleep(5);
    tasks().toggleTask(QStringLiteral("t"), true);
    EXPECT_GT(*storedTask(QStringLiteral("t")).completedAt, first);
}

TEST_F(TaskWritesTest, AdvanceRecurringTaskMovesTheReminderOnlyWhenGiven)
{
    const QDateTime next(QDate(2024, 2, 1), QTime(9, 0));
    addOldTask(QStringLiteral("kept"), [](TasksCompanion& t) { t.reminderAt = kLongAgo; });
    addOldTask(QStringLiteral("moved"), [](TasksCompanion& t) { t.reminderAt = kLongAgo; });
    addOldTask(QStringLiteral("cleared"), [](TasksCompanion& t) { t.reminderAt = kLongAgo; });

    // The optional third argument has the same three states as an update field. Left out, the
    // reminder stays at kLongAgo; given as an hour before 09:00, it becomes 08:00; given as null,
    // it is cleared.
    tasks().advanceRecurringTask(QStringLiteral("kept"), next);
    tasks().advanceRecurringTask(QStringLiteral("moved"), next, next.addSecs(-3600));
    tasks().advanceRecurringTask(QStringLiteral("cleared"), next, Value<QDateTime>::null());

    EXPECT_EQ(storedTask(QStringLiteral("kept")).reminderAt, kLongAgo);
    EXPECT_EQ(storedTask(QStringLiteral("moved")).reminderAt, next.addSecs(-3600));
    EXPECT_FALSE(storedTask(QStringLiteral("cleared")).reminderAt);
    EXPECT_EQ(storedTask(QStringLiteral("moved")).dueDate, next);
}

TEST_F(TaskWritesTest, SetAssigneeSetsAndClears)
{
    addOldTask(QStringLiteral("t"));
    EXPECT_EQ(tasks().setAssignee(QStringLiteral("t"), QStringLiteral("u2")), 1);
    EXPECT_EQ(storedTask(QStringLiteral("t")).assigneeUserId, QStringLiteral("u2"));
    // Here std::nullopt means no assignee, not "leave as it is", and the call still writes one
    // row.
    EXPECT_EQ(tasks().setAssignee(QStringLiteral("t"), std::nullopt), 1);
    EXPECT_FALSE(storedTask(QStringLiteral("t")).assigneeUserId);
    EXPECT_GT(storedTask(QStringLiteral("t")).updatedAt, kLongAgo);
}

TEST_F(TaskWritesTest, SetTaskLabelsReplacesWithNormalisedNames)
{
    struct Case
    {
        const char* name;
        QStringList given;
        QStringList linked;
    };
    // The expected names follow the order in which labelNamesOf returns them, not the order given:
    // "Дом", "дом", "Work", "work" comes back with the Latin names first.
    const QList<Case> cases{
        {"letter case makes two labels, Cyrillic too", {"Дом", "дом", "Work", "work"}, {"Work", "work", "Дом", "дом"}},
        {"trimmed repeats and blanks once", {" Дом", "Дом ", "", "  "}, {"Дом"}},
        {"empty list removes all", {}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("task-%1").arg(++n);
        addOldTask(id);
        // Every task starts with one old label, so a call that only added links would leave it in
        // the result. The number keeps the label names distinct between cases.
        link(id, addLabel(QStringLiteral("Старая-%1").arg(n)));

        tasks().setTaskLabels(id, c.given);

        EXPECT_EQ(labelNamesOf(id), c.linked);
        EXPECT_GT(storedTask(id).updatedAt, kLongAgo);
    }
}

TEST_F(TaskWritesTest, DuplicateCopiesTaskLabelsAndLiveCheckItems)
{
    // The copy must keep the source's owner, so the signed-in user is made a different one.
    setCurrentUserId(QStringLiteral("someone-else"));
    addOldTask(QStringLiteral("source"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Отчёт");
        t.priority = 2;
        t.projectId = QStringLiteral("p");
        t.userId = QStringLiteral("owner");
        t.isCompleted = true;
        t.completedAt = kLongAgo;
        t.isArchived = true;
        t.feeAmount = 500;
    });
    link(QStringLiteral("source"), addLabel(QStringLiteral("Дом")));
    link(QStringLiteral("source"), addLabel(QStringLiteral("Работа")));
    const auto addItem = [&](const QString& id, bool completed, bool deleted) {
        TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(id, QStringLiteral("source"), QStringLiteral("Пункт ") + id);
        item.isCompleted = completed;
        // The last character of the id serves as the sort order, i1 giving 1 and i2 giving 2, so
        // that the query below returns the copies in a known order. Ids passed here need to end in
        // a digit.
        item.sortOrder = id.back().digitValue();
        if (deleted)
            item.deletedAt = kLongAgo;
        db().insert(db().taskCheckItems(), item);
    };
    addItem(QStringLiteral("i1"), true, false);
    addItem(QStringLiteral("i2"), false, false);
    addItem(QStringLiteral("i3"), false, true);

    const QString copyId = tasks().duplicateTask(QStringLiteral("source"));

    // An empty id means that nothing was copied, so the reads that follow would have no row to
    // look at.
    ASSERT_FALSE(copyId.isEmpty());
    const TaskEntry copy = storedTask(copyId);
    EXPECT_EQ(copy.title, QStringLiteral("Отчёт"));
    EXPECT_EQ(copy.priority, 2);
    EXPECT_EQ(copy.userId, QStringLiteral("owner"));
    EXPECT_EQ(copy.feeAmount, 500);
    // The source is completed and archived, yet its copy starts open and unarchived. Check items
    // differ: a ticked one stays ticked in the copy.
    EXPECT_FALSE(copy.isCompleted);
    EXPECT_FALSE(copy.completedAt);
    EXPECT_FALSE(copy.isArchived);
    EXPECT_EQ(copy.createdAt, copy.updatedAt);
    EXPECT_EQ(labelNamesOf(copyId), (QStringList{"Дом", "Работа"}));

    const auto items = db().select(db().taskCheckItems(), QStringLiteral("WHERE task_id = ?1 ORDER BY sort_order"), {copyId});
    // Of the three source items, i3 is deleted and has no copy.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, QStringLiteral("Пункт i1"));
    EXPECT_TRUE(items[0].isCompleted);
    EXPECT_FALSE(items[1].isCompleted);
    EXPECT_NE(items[0].id, QStringLiteral("i1"));
    EXPECT_EQ(items[0].createdAt, copy.createdAt);
}

TEST_F(TaskWritesTest, DuplicateOfAMissingOrDeletedTaskWritesNothing)
{
    addOldTask(QStringLiteral("gone"), [](TasksCompanion& t) { t.deletedAt = kLongAgo; });
    // Taken after seeding, because the seeded row may have queued an upload itself; the comparison
    // then covers only the two duplicate calls.
    const qint64 queued = pendingUploads();
    EXPECT_EQ(tasks().duplicateTask(QStringLiteral("gone")), QString());
    EXPECT_EQ(tasks().duplicateTask(QStringLiteral("missing")), QString());
    EXPECT_EQ(count(QStringLiteral("tasks")), 1);
    EXPECT_EQ(pendingUploads(), queued);
}

TEST_F(TaskWritesTest, ArchiveCompletedBeforeTakesOnlyFinishedOneOffTasks)
{
    const QDateTime cutoff(QDate(2024, 2, 1), QTime(0, 0));
    struct Case
    {
        const char* id;
        std::function<void(TasksCompanion&)> edit;
        bool archived;
    };
    const auto done = [](const QDateTime& at) {
        // Captures the time by value because the returned lambda outlives this call, and the
        // argument may be a temporary such as cutoff.addSecs(-1).
        return [at](TasksCompanion& t) {
            t.isCompleted = true;
            t.completedAt = at;
        };
    };
    // Exactly three cases qualify. Completion must be strictly before the cutoff, so one second
    // earlier is taken and the cutoff itself is not. An empty or whitespace-only rule counts as no
    // recurrence, while a completed task without a completion time is left alone.
    const QList<Case> cases{
        {"done-before", done(cutoff.addSecs(-1)), true},
        {"done-before-empty-rule", [&](TasksCompanion& t) { done(cutoff.addDays(-3))(t); t.recurrenceRule = QStringLiteral(""); }, true},
        {"done-before-blank-rule", [&](TasksCompanion& t) { done(cutoff.addDays(-3))(t); t.recurrenceRule = QStringLiteral(" \t\n"); }, true},
        {"done-before-recurring", [&](TasksCompanion& t) { done(cutoff.addDays(-3))(t); t.recurrenceRule = QStringLiteral("FREQ=DAILY"); }, false},
        {"done-at-cutoff", done(cutoff), false},
        {"done-without-time", [](TasksCompanion& t) { t.isCompleted = true; }, false},
        {"done-before-deleted", [&](TasksCompanion& t) { done(cutoff.addDays(-3))(t); t.deletedAt = kLongAgo; }, false},
        {"open", [](TasksCompanion&) {}, false},
    };
    for (const Case& c : cases)
        addOldTask(QString::fromLatin1(c.id), c.edit);
    // Kept out of the table because the loop below expects a fresh stamp on every archived row,
    // whereas this one must be skipped and keep its old stamp.
    addOldTask(QStringLiteral("archived-already"), [&](TasksCompanion& t) { done(cutoff.addDays(-3))(t); t.isArchived = true; });

    EXPECT_EQ(tasks().archiveCompletedBefore(cutoff), 3);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const TaskEntry stored = storedTask(QString::fromLatin1(c.id));
        EXPECT_EQ(stored.isArchived, c.archived);
        // Compares two truth values: the stamp has moved exactly when the row was archived by this
        // call.
        EXPECT_EQ(stored.updatedAt > kLongAgo, c.archived);
    }
    EXPECT_EQ(storedTask(QStringLiteral("archived-already")).updatedAt, kLongAgo);
}

TEST_F(TaskWritesTest, ArchivedTaskIdsBeforeTheCutoff)
{
    const QDateTime cutoff(QDate(2024, 2, 1), QTime(0, 0));
    // Takes both times separately because completion time decides when there is one, and updatedAt
    // decides only for an archived task that is still open.
    const auto archived = [](std::optional<QDateTime> completedAt, QDateTime updatedAt) {
        return [=](TasksCompanion& t) {
            t.isArchived = true;
            t.isCompleted = completedAt.has_value();
            t.completedAt = completedAt;
            t.updatedAt = updatedAt;
        };
    };
    // The two times lie on opposite sides of the cutoff here and in "finished-after", so choosing
    // by updatedAt would swap the results of these two tasks.
    addOldTask(QStringLiteral("finished-before"), archived(cutoff.addDays(-1), cutoff.addDays(1)));
    addOldTask(QStringLiteral("open-untouched-before"), archived(std::nullopt, cutoff.addDays(-1)));
    addOldTask(QStringLiteral("open-touched-after"), archived(std::nullopt, cutoff.addDays(1)));
    addOldTask(QStringLiteral("finished-after"), archived(cutoff.addDays(1), cutoff.addDays(-1)));
    addOldTask(QStringLiteral("finished-at-cutoff"), archived(cutoff, cutoff.addDays(-1)));
    // Its completion time alone would qualify it, so only the deletion keeps it out.
    addOldTask(QStringLiteral("deleted"), [&](TasksCompanion& t) { archived(cutoff.addDays(-1), kLongAgo)(t); t.deletedAt = kLongAgo; });
    addOldTask(QStringLiteral("not-archived"), [&](TasksCompanion& t) { t.isCompleted = true; t.completedAt = kLongAgo; });

    QStringList ids = tasks().archivedTaskIdsBefore(cutoff);
    // Sorted because the test makes no demand on the order in which the ids are returned.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"finished-before", "open-untouched-before"}));
}

} // namespace
} // namespace korvane
