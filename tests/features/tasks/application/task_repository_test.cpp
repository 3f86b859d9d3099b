/*
 * Runs the task repository's commands against an in-memory database and checks what they leave
 * behind: the task and its child rows, the activity entries, and the patch intents that hold the
 * old and new value of a changed field. Tests put rows in place directly, which logs nothing, then
 * call a command and read the tables back. takeEntries and takeIntents empty their tables as they
 * read, so an expectation covers what was written since the last take, and a skipped take shifts
 * later ones. The list tests read live lists through valueOf, some of them again after later
 * changes.
 */
#include "database/daos/check_item_dao.h"
#include "database/daos/label_dao.h"
#include "database/daos/project_dao.h"
#include "features/tasks/application/task_repository.h"
#include "features/tasks/application/task_repository_fixture.h"
#include "features/tasks/domain/recurrence_pattern.h"
#include "features/tasks/domain/task_card_chips.h"
#include "shared/util/user_facing_error.h"

namespace korvane {
namespace {

// GoogleTest builds a new instance for every TEST_F, so the fixed clock starts over and ids such
// as "t1" can be reused from test to test.
class TaskRepositoryTest : public test::TaskRepositoryFixture
{
};

// One draft with everything set checks the creation path from end to end; the same draft is then
// used again to show what a second task shares with the first.
TEST_F(TaskRepositoryTest, AddTaskStoresTheDraftWithItsProjectLabelsAndEntry)
{
    TaskDraft draft;
    // The spaces around the title must be gone from both the stored row and the activity entry.
    draft.title = QStringLiteral("  Отчёт  ");
    draft.projectName = QStringLiteral("Работа");
    draft.dueDate = at(2026, 1, 31);
    // A bare "monthly" has no day of its own. The repository takes it from the due date, 31
    // January, and stores "monthly:1:31": every 1 month, on day 31. With the day written down, a
    // short month can't turn the rule into one for the 28th.
    draft.recurrenceRule = QStringLiteral("monthly");
    draft.priority = TaskPriority::P2;
    draft.labels = {QStringLiteral("срочно"), QStringLiteral("дом")};

    const QString id = repository().addTask(draft, QStringLiteral("user-1"));
    const TaskEntry task = storedTask(id);
    EXPECT_EQ(task.title, QStringLiteral("Отчёт"));
    EXPECT_EQ(task.recurrenceRule, QStringLiteral("monthly:1:31"));
    EXPECT_EQ(task.priority, 2);
    EXPECT_EQ(task.userId, QStringLiteral("user-1"));
    // The names come back in a different order from the draft's, so this expectation depends on
    // the order labelNamesOf gives, not on the order of input.
    EXPECT_EQ(labelNamesOf(id), (QStringList{QStringLiteral("дом"), QStringLiteral("срочно")}));
    const auto project = db().projectDao().findByName(QStringLiteral("Работа"));
    // ASSERT stops the test here, because the next lines dereference the project.
    ASSERT_TRUE(project);
    EXPECT_EQ(task.projectId, project->id);
    // Creating a project on behalf of a user id also writes one membership row.
    EXPECT_EQ(db().select(db().projectMembers()).size(), 1);
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("task_created {\"title\":\"Отчёт\"}")});
    // Shows that takeEntries really emptied the log, which the later expectations in this suite
    // rely on.
    EXPECT_EQ(db().select(db().activityLog()).size(), 0);

    // A second task with the same project name joins the same project.
    draft.recurrenceRule.reset();
    // No user id this time: the name lookup finds the project made above, so the task joins it and
    // the project count stays at 1.
    const QString second = repository().addTask(draft, std::nullopt);
    EXPECT_EQ(storedTask(second).projectId, project->id);
    EXPECT_EQ(storedTask(second).recurrenceRule, std::nullopt);
    EXPECT_EQ(db().select(db().projects()).size(), 1);
    // Creating tasks leaves no patch intents, as there is no earlier value to serve as a base.
    EXPECT_TRUE(takeIntents().isEmpty());
}

// Another device's project of the same name, downloaded without updated_at, is
// not in the lists; a new task named into that project still joins it.
TEST_F(TaskRepositoryTest, AddTaskJoinsTheOldestProjectOfTheNameEvenAPartialOne)
{
    // Both rows carry the same name. "p-partial" has no updated_at and was created 500 seconds
    // before "p-later" (1'700'000'000'000 against 1'700'000'500'000 ms), so the older of the two
    // is also the incomplete one.
    sync().applyDownloadedRows({
        {QStringLiteral("projects"), QStringLiteral("p-partial"),
         QJsonObject{{"name", "Работа"}, {"color", "#33C3B8"}, {"is_favorite", 0}, {"is_archived", 0}, {"is_event", 0},
                     {"sort_order", 0}, {"created_at", qint64(1'700'000'000'000)}}},
        {QStringLiteral("projects"), QStringLiteral("p-later"),
         QJsonObject{{"name", "Работа"}, {"color", "#33C3B8"}, {"is_favorite", 0}, {"is_archived", 0}, {"is_event", 0},
                     {"sort_order", 0}, {"created_at", qint64(1'700'000'500'000)}, {"updated_at", qint64(1'700'000'500'000)}}},
    });
    TaskDraft draft;
    draft.title = QStringLiteral("Отчёт");
    draft.projectName = QStringLiteral("Работа");
    const QString id = repository().addTask(draft, QStringLiteral("user-1"));
    EXPECT_EQ(storedTask(id).projectId, QStringLiteral("p-partial"));
    // Counts in plain SQL, which includes a row whatever its columns hold. The result must be 2:
    // the two downloaded projects and no third one made for the task.
    qint64 projects = 0;
    db().customSelect(QStringLiteral("SELECT COUNT(*) FROM projects"), {},
                      [&](const Statement& statement) { projects = statement.integer(0); });
    EXPECT_EQ(projects, 2);
}

// Covers two points of failure: a title refused on its own, and a label refused after the project
// has already been created.
TEST_F(TaskRepositoryTest, AFailedAddLeavesNothingBehind)
{
    TaskDraft blank;
    blank.title = QStringLiteral("   ");
    // A try block instead of EXPECT_THROW, because the text shown to the user is checked too. FAIL
    // covers the case where nothing is thrown.
    try {
        repository().addTask(blank, std::nullopt);
        FAIL() << "a blank title was accepted";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Введите название задачи"));
    }

    // A blank label fails inside the transaction: the new project goes too.
    TaskDraft badLabel;
    badLabel.title = QStringLiteral("Задача");
    badLabel.projectName = QStringLiteral("Новый");
    // The title and the project name are valid, so the work gets as far as the labels before it
    // fails. A rollback is what keeps "Новый" out of the projects table.
    badLabel.labels = {QStringLiteral("  ")};
    EXPECT_THROW(repository().addTask(badLabel, std::nullopt), UserFacingError);
    // The three tables are checked once, after both attempts, so a leftover from either one would
    // show here.
    EXPECT_TRUE(db().select(db().tasks()).isEmpty());
    EXPECT_TRUE(db().select(db().projects()).isEmpty());
    EXPECT_TRUE(takeEntries().isEmpty());
}

// The reminder keeps its distance from the due date: 20 January 10:00 with a reminder at 09:00
// becomes 22 January 10:00 with a reminder at 09:00 that day.
TEST_F(TaskRepositoryTest, UpdatingTheDueDateMovesTheReminderAndRecordsBothInTheIntent)
{
    addTask(QStringLiteral("t1"), [&](TasksCompanion& task) {
        task.title = QStringLiteral("Alpha");
        task.dueDate = at(2026, 1, 20, 10);
        task.reminderAt = at(2026, 1, 20, 9);
        task.revision = 7;
    });
    // Sets the due date alone. The reminder is left out on purpose, since its move must come from
    // the repository and not from the caller.
    TaskFieldEdits edits;
    edits.dueDate = at(2026, 1, 22, 10);
    // Title and priority are required arguments, so an edit that leaves them alone passes the
    // current values. " Alpha " equals the stored title once trimmed and P4 is what the row
    // already has, so neither may appear in the intent or the entry.
    repository().updateTask(QStringLiteral("t1"), QStringLiteral(" Alpha "), TaskPriority::P4, edits);

    EXPECT_EQ(storedTask(QStringLiteral("t1")).reminderAt, at(2026, 1, 22, 9));
    // An intent maps each changed column to its value before the edit ("base") and after it
    // ("next"), with dates as milliseconds since the epoch.
    EXPECT_EQ(takeIntents(), QStringList{QStringLiteral("{\"due_date\":{\"base\":%1,\"next\":%2},"
                                                        "\"reminder_at\":{\"base\":%3,\"next\":%4}}")
                                             .arg(millis(at(2026, 1, 20, 10)), millis(at(2026, 1, 22, 10)),
                                                  millis(at(2026, 1, 20, 9)), millis(at(2026, 1, 22, 9)))});
    // The entry names due_date alone, although the reminder moved too; the reminder's change is
    // visible in the intent. The date is written as local time with milliseconds and no zone.
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("task_modified {\"title\":\"Alpha\",\"field\":\"due_date\","
                                                        "\"fields\":[\"due_date\"],\"dueDate\":\"2026-01-22T10:00:00.000\"}")});
}

// Compares the two records of a single edit, which group and order the fields differently, then
// saves the same values again.
TEST_F(TaskRepositoryTest, AnEditReportsEachChangedFieldOnceAndTheSameValuesNothing)
{
    addTask(QStringLiteral("t1"), [&](TasksCompanion& task) {
        task.title = QStringLiteral("Alpha");
        task.feeAmount = qint64(1000);
        task.feeCurrency = QStringLiteral("RUB");
    });
    TaskFieldEdits fee;
    // Amount and currency are two columns but one change to the reader of the log, so both are
    // changed here to see them reported together.
    fee.feeAmount = qint64(2500);
    fee.feeCurrency = QStringLiteral("USD");
    fee.note = QStringLiteral("заметка");
    repository().updateTask(QStringLiteral("t1"), QStringLiteral("Beta"), TaskPriority::P1, fee);
    // "field" repeats the first item of "fields". The fee's two columns fold into a single "fee",
    // and the new priority is given by value while the note and the fee are only named.
    EXPECT_EQ(takeEntries(),
              QStringList{QStringLiteral("task_modified {\"title\":\"Beta\",\"field\":\"title\","
                                         "\"fields\":[\"title\",\"note\",\"priority\",\"fee\"],\"priority\":1}")});
    // The intent keeps the columns apart, fee_amount and fee_currency each with its own base, and
    // puts priority before note. A base of null means the note was not set before. The comparison
    // is on exact text, so a change in key order fails the test.
    EXPECT_EQ(takeIntents(), QStringList{QStringLiteral(
                                 "{\"title\":{\"base\":\"Alpha\",\"next\":\"Beta\"},\"priority\":{\"base\":4,\"next\":1},"
                                 "\"note\":{\"base\":null,\"next\":\"заметка\"},\"fee_amount\":{\"base\":1000,\"next\":2500},"
                                 "\"fee_currency\":{\"base\":\"RUB\",\"next\":\"USD\"}}")});

    // Saving the same values again stamps the row but records nothing.
    TasksCompanion old;
    // Puts the stamp years back, so the next save's stamp is clearly later however quickly the two
    // saves follow each other.
    old.updatedAt = at(2020, 1, 1);
    db().update(db().tasks(), old, QStringLiteral("id = ?1"), {QStringLiteral("t1")});
    repository().updateTask(QStringLiteral("t1"), QStringLiteral("Beta"), TaskPriority::P1, fee);
    EXPECT_GT(storedTask(QStringLiteral("t1")).updatedAt, at(2020, 1, 1));
    EXPECT_TRUE(takeEntries().isEmpty());
    EXPECT_TRUE(takeIntents().isEmpty());

    // A missing task is no error and no write.
    repository().updateTask(QStringLiteral("missing"), QStringLiteral("X"), TaskPriority::P1, fee);
    // The unknown id is skipped without an exception, so a caller can't tell from the call that
    // nothing was saved.
    EXPECT_TRUE(takeEntries().isEmpty());
}

// The project id is copied onto check items, comments and mentions, so a move has to rewrite it
// there as well. The section belongs to the old project and must not survive the move.
TEST_F(TaskRepositoryTest, MovingToAnotherProjectClearsTheSectionAndMovesTheChildRows)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Один"));
    addProject(QStringLiteral("p2"), QStringLiteral("Два"));
    db().insert(db().sections(), SectionsCompanion::insert(QStringLiteral("s1"), QStringLiteral("p1"), QStringLiteral("Раздел")));
    addTask(QStringLiteral("t1"), [](TasksCompanion& task) {
        task.projectId = QStringLiteral("p1");
        task.sectionId = QStringLiteral("s1");
    });
    TaskCheckItemsCompanion item = TaskCheckItemsCompanion::insert(QStringLiteral("c1"), QStringLiteral("t1"), QStringLiteral("Шаг"));
    item.projectId = QStringLiteral("p1");
    db().insert(db().taskCheckItems(), item);
    TaskCommentsCompanion comment = TaskCommentsCompanion::insert(QStringLiteral("m1"), QStringLiteral("t1"), QStringLiteral("Текст"));
    comment.projectId = QStringLiteral("p1");
    // The comment is already deleted, yet its project id is expected to change with the rest.
    comment.deletedAt = at(2025, 1, 1);
    db().insert(db().taskComments(), comment);
    // The mention hangs from the comment as well as from the task, and it has its own copy of the
    // project id to update.
    TaskCommentMentionsCompanion mention = TaskCommentMentionsCompanion::insert(QStringLiteral("n1"), QStringLiteral("m1"),
                                                                                QStringLiteral("t1"), QStringLiteral("u1"));
    mention.projectId = QStringLiteral("p1");
    db().insert(db().taskCommentMentions(), mention);

    // Names the project the task is already in. The section must stay, which shows that it is
    // cleared by a real change of project and not by the mere presence of projectId in the edits.
    TaskFieldEdits sameProject;
    sameProject.projectId = QStringLiteral("p1");
    repository().updateTask(QStringLiteral("t1"), QStringLiteral("Задача t1"), TaskPriority::P4, sameProject);
    EXPECT_EQ(storedTask(QStringLiteral("t1")).sectionId, QStringLiteral("s1"));

    TaskFieldEdits otherProject;
    otherProject.projectId = QStringLiteral("p2");
    repository().updateTask(QStringLiteral("t1"), QStringLiteral("Задача t1"), TaskPriority::P4, otherProject);
    EXPECT_EQ(storedTask(QStringLiteral("t1")).sectionId, std::nullopt);
    EXPECT_EQ(db().select(db().taskCheckItems()).first().projectId, QStringLiteral("p2"));
    EXPECT_EQ(db().select(db().taskComments()).first().projectId, QStringLiteral("p2"));
    EXPECT_EQ(db().select(db().taskCommentMentions()).first().projectId, QStringLiteral("p2"));
    // Both updates are covered: the first recorded nothing, and the second recorded project_id
    // alone. The cleared section is not listed beside it.
    EXPECT_EQ(takeIntents(), QStringList{QStringLiteral("{\"project_id\":{\"base\":\"p1\",\"next\":\"p2\"}}")});
    // Reads the log directly, because takeEntries returns type and payload but not the project
    // column. A size of 1 also shows that the save into the same project logged nothing.
    const QList<ActivityLogEntry> entries = db().select(db().activityLog());
    ASSERT_EQ(entries.size(), 1);
    // The entry is filed under the project the task moved to, not the one it left.
    EXPECT_EQ(entries.first().projectId, QStringLiteral("p2"));

    // setProject back to the inbox: the same retargeting, no intent.
    repository().setProject(std::nullopt, QStringLiteral("t1"));
    // A null project stands for the inbox, and the check item's copy has to become null as well.
    EXPECT_EQ(db().select(db().taskCheckItems()).first().projectId, std::nullopt);
    EXPECT_TRUE(takeIntents().isEmpty());
}

// setCompleted returns the ids of the check items it completed along with the task, which lets a
// caller reopen those same items later.
TEST_F(TaskRepositoryTest, CompletingAPlainTaskCompletesItsCheckItemsOnce)
{
    addTask(QStringLiteral("t1"));
    QStringList itemIds;
    for (const QString& id : {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")}) {
        db().insert(db().taskCheckItems(), TaskCheckItemsCompanion::insert(id, QStringLiteral("t1"), id));
        itemIds << id;
    }
    QStringList completed = repository().setCompleted(true, QStringLiteral("t1"));
    // Sorted before comparing, so the test doesn't depend on the order in which the ids are
    // returned.
    std::sort(completed.begin(), completed.end());
    EXPECT_EQ(completed, itemIds);
    EXPECT_TRUE(storedTask(QStringLiteral("t1")).isCompleted);
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("task_completed {\"title\":\"Задача t1\"}")});

    // The task is already complete, so the second call has no items to report and writes no entry.
    EXPECT_TRUE(repository().setCompleted(true, QStringLiteral("t1")).isEmpty());
    EXPECT_TRUE(takeEntries().isEmpty());

    // Reopening the task returns no ids. The check items are handled by the separate
    // reopenCheckItems call below.
    EXPECT_TRUE(repository().setCompleted(false, QStringLiteral("t1")).isEmpty());
    EXPECT_FALSE(storedTask(QStringLiteral("t1")).isCompleted);
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("task_uncompleted {\"title\":\"Задача t1\"}")});
    // Takes the list that the completing call returned; afterwards no item may still be complete.
    repository().reopenCheckItems(itemIds);
    for (const TaskCheckItemEntry& item : db().select(db().taskCheckItems()))
        EXPECT_FALSE(item.isCompleted);
    EXPECT_TRUE(takeIntents().isEmpty());
}

// Completing a dated recurring task moves it to its next date instead of closing it. Steps are
// counted in calendar days, so the time of day stays the same across a clock change, where adding
// 24 hours would shift it by one.
TEST_F(TaskRepositoryTest, CompletingARecurringTaskAdvancesItOnCalendarDays)
{
    struct Case
    {
        const char* name;
        QString rule;
        QDateTime due;
        QDateTime reminder;
        QDateTime now;
        QDateTime nextDue;
        // An invalid value means the case has no reminder: none is stored and none is checked.
        QDateTime nextReminder;
        // The rule as the entry shows it, trimmed but with its letter case kept: " Daily " becomes
        // "Daily".
        QString entryRule;
    };
    // The month end case steps from 31 January to 28 February, and its reminder, at 20:00 the
    // evening before, to 27 February. The other two cross the European clock changes of 29 March
    // and 25 October 2026. In a zone that has them, 09:00 plus 24 hours would read 10:00 in
    // spring, and 07:00 plus 168 hours would read 06:00 in autumn. In a zone without them they are
    // plain daily and weekly steps.
    const Case cases[] = {
        {"month end", QStringLiteral("monthly:1:31"), at(2026, 1, 31, 9), at(2026, 1, 30, 20), at(2026, 1, 31, 10),
         at(2026, 2, 28, 9), at(2026, 2, 27, 20), QStringLiteral("monthly:1:31")},
        {"spring clock change", QStringLiteral(" Daily "), at(2026, 3, 28, 9), at(2026, 3, 28, 8, 30), at(2026, 3, 28, 10),
         at(2026, 3, 29, 9), at(2026, 3, 29, 8, 30), QStringLiteral("Daily")},
        {"autumn clock change", QStringLiteral("weekly"), at(2026, 10, 20, 7), QDateTime(), at(2026, 10, 20, 8),
         at(2026, 10, 27, 7), QDateTime(), QStringLiteral("weekly")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addTask(QStringLiteral("r"), [&](TasksCompanion& task) {
            task.recurrenceRule = c.rule;
            task.dueDate = c.due;
            if (c.reminder.isValid())
                task.reminderAt = c.reminder;
        });
        db().insert(db().taskCheckItems(), TaskCheckItemsCompanion::insert(QStringLiteral("c"), QStringLiteral("r"), QStringLiteral("Шаг")));
        // Each case is completed one hour after it was due, so the next date is a single step
        // away.
        setNow(c.now);

        // No ids come back, because the check item is left open for the next round.
        EXPECT_TRUE(repository().setCompleted(true, QStringLiteral("r")).isEmpty());
        const TaskEntry task = storedTask(QStringLiteral("r"));
        EXPECT_FALSE(task.isCompleted);
        // Compares the local date and time as text, so what counts is the time on the wall and not
        // the number of hours that passed.
        EXPECT_EQ(task.dueDate->toString(Qt::ISODate), c.nextDue.toString(Qt::ISODate));
        if (c.nextReminder.isValid())
            EXPECT_EQ(task.reminderAt->toString(Qt::ISODate), c.nextReminder.toString(Qt::ISODate));
        EXPECT_FALSE(db().select(db().taskCheckItems()).first().isCompleted);
        // An advance has its own entry type, with the due date before and after it, in place of
        // task_completed.
        EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("recurring_task_advanced {\"title\":\"Задача r\","
                                                            "\"fromDueDate\":\"%1\",\"toDueDate\":\"%2\",\"recurrenceRule\":\"%3\"}")
                                                 .arg(c.due.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
                                                      c.nextDue.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")), c.entryRule)});
        // The next case inserts "c" and "r" again, so both tables have to be emptied first. The
        // log is already clear after takeEntries.
        db().deleteWhere(db().taskCheckItems(), QStringLiteral("1 = 1"));
        db().deleteWhere(db().tasks(), QStringLiteral("1 = 1"));
    }

    // Without a due date a recurring task completes like any other.
    addTask(QStringLiteral("undated"), [](TasksCompanion& task) { task.recurrenceRule = QStringLiteral("daily"); });
    repository().setCompleted(true, QStringLiteral("undated"));
    // There is no date to step from, so the rule alone doesn't keep the task open.
    EXPECT_TRUE(storedTask(QStringLiteral("undated")).isCompleted);
}

// Every reader of a stored rule reads it alike: the picker opens on the rule that
// steps as the completion steps, the label and the card say it repeats exactly when
// completing the task moves it on, and an empty rule closes the task.
TEST_F(TaskRepositoryTest, PickerLabelAndCompletionReadAStoredRuleAlike)
{
    // One stored rule and what each of its readers must make of it.
    struct Case
    {
        std::optional<QString> stored;
        const char* label;
        const char* pickerRule; // "" for "Без повтора"
        // Also decides what is expected of isRecurringTask and normalizeRecurrenceRule: a valid
        // date means that both see a repeat.
        QDateTime nextDue;      // invalid: the completion closes the task
    };
    // Thursday 15 January 2026, 09:00, completed at noon.
    const QDateTime due = at(2026, 1, 15, 9);
    // From Thursday the 15th, "weekly:1:mon" goes to Monday the 19th, and " Weekly:2 " goes 14
    // days on to the 29th. Spaces and letter case don't matter. An unknown unit is read as days
    // with its interval kept, so "hourly:2" gives the 17th. An interval that is no number or is
    // zero counts as 1: "daily:x" gives the 16th and "weekly:0" the 22nd. Empty, blank and null
    // rules all mean no repeat.
    const Case cases[] = {
        {QStringLiteral("weekly:1:mon"), "По пн", "weekly:1:mon", at(2026, 1, 19, 9)},
        {QStringLiteral("daily:2"), "Каждые 2 дня", "daily:2", at(2026, 1, 17, 9)},
        {QStringLiteral(" Weekly:2 "), "Каждые 2 недели", "weekly:2", at(2026, 1, 29, 9)},
        {QStringLiteral("daily :2"), "Каждые 2 дня", "daily:2", at(2026, 1, 17, 9)},
        {QStringLiteral("weekly :1: mon"), "По пн", "weekly:1:mon", at(2026, 1, 19, 9)},
        {QStringLiteral("monthly : 3"), "Каждые 3 месяца", "monthly:3", at(2026, 4, 15, 9)},
        {QStringLiteral("hourly:2"), "Каждые 2 дня", "daily:2", at(2026, 1, 17, 9)},
        {QStringLiteral("daily:x"), "Каждый день", "daily", at(2026, 1, 16, 9)},
        {QStringLiteral("weekly:0"), "Каждую неделю", "weekly", at(2026, 1, 22, 9)},
        {QStringLiteral(""), "Без повтора", "", QDateTime()},
        {QStringLiteral(" \t "), "Без повтора", "", QDateTime()},
        {std::nullopt, "Без повтора", "", QDateTime()},
    };
    for (const Case& c : cases) {
        // Shows null as "<null>", so a failure there can be told from one on the empty rule.
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("<null>")).toStdString());
        addTask(QStringLiteral("r"), [&](TasksCompanion& task) {
            task.recurrenceRule = c.stored;
            task.dueDate = due;
        });
        // Reads the row back, so the checks below work on the rule as the database returns it.
        const TaskEntry before = storedTask(QStringLiteral("r"));
        const auto pattern = RecurrencePattern::parse(before.recurrenceRule);
        // A rule that doesn't repeat gives no pattern. QString() then compares equal to the empty
        // pickerRule, since Qt treats null and empty strings as equal.
        EXPECT_EQ(pattern ? pattern->toRule() : QString(), QString::fromUtf8(c.pickerRule));
        EXPECT_EQ(recurrenceRuleLabel(before.recurrenceRule), QString::fromUtf8(c.label));
        EXPECT_EQ(isRecurringTask(before), c.nextDue.isValid());
        EXPECT_EQ(normalizeRecurrenceRule(before.recurrenceRule).has_value(), c.nextDue.isValid());

        // Noon is three hours after the due time, so completion and the direct engine call below
        // step from the same moment.
        setNow(at(2026, 1, 15, 12));
        repository().setCompleted(true, QStringLiteral("r"));
        const TaskEntry after = storedTask(QStringLiteral("r"));
        EXPECT_EQ(after.isCompleted, !c.nextDue.isValid());
        if (c.nextDue.isValid()) {
            EXPECT_EQ(after.dueDate->toString(Qt::ISODate), c.nextDue.toString(Qt::ISODate));
            // The rule the picker writes back steps to the same day.
            EXPECT_EQ(RecurrenceEngine().nextDueDate(due, pattern->toRule(), at(2026, 1, 15, 12)), *after.dueDate);
        }
        db().deleteWhere(db().tasks(), QStringLiteral("1 = 1"));
        // Called for its clearing alone; the entries themselves are checked in the other tests.
        takeEntries();
    }
}

// These setters take the new value first and the task id second. A call that changes nothing must
// stay out of the log.
TEST_F(TaskRepositoryTest, SingleFieldCommandsWriteTheirEntryOnlyOnAChange)
{
    addTask(QStringLiteral("t1"), [&](TasksCompanion& task) {
        task.dueDate = at(2026, 1, 16, 18);
        task.sectionId = QStringLiteral("s1");
    });

    // A date without a time keeps the old time of day.
    repository().setDueDate(at(2026, 1, 17), QStringLiteral("t1"));
    // Midnight stands for "no time given": 17 January 00:00 takes over the old 18:00. The entry
    // below reports the combined value, not the argument.
    EXPECT_EQ(storedTask(QStringLiteral("t1")).dueDate, at(2026, 1, 17, 18));
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("task_modified {\"title\":\"Задача t1\",\"field\":\"due_date\","
                                                        "\"fields\":[\"due_date\"],\"dueDate\":\"2026-01-17T18:00:00.000\"}")});
    // Both calls repeat what the row holds: the full date and time just stored, and the priority
    // P4 it was created with.
    repository().setDueDate(at(2026, 1, 17, 18), QStringLiteral("t1"));
    repository().setPriority(TaskPriority::P4, QStringLiteral("t1"));
    EXPECT_TRUE(takeEntries().isEmpty());

    // Null clears the date outright; no old time of day is kept. The task has no reminder, so
    // clearing that as well is no change, and the four calls leave three entries.
    repository().setDueDate(std::nullopt, QStringLiteral("t1"));
    repository().setDeadline(at(2026, 2, 1, 12), QStringLiteral("t1"));
    repository().setReminderAt(std::nullopt, QStringLiteral("t1"));
    repository().setPriority(TaskPriority::P1, QStringLiteral("t1"));
    // takeEntries sorts by text, so "deadline" comes before "due_date" although it was set later.
    // The cleared due date is named in "fields" but has no dueDate key.
    EXPECT_EQ(takeEntries(), (QStringList{
                                 QStringLiteral("task_modified {\"title\":\"Задача t1\",\"field\":\"deadline\",\"fields\":[\"deadline\"],"
                                                "\"deadline\":\"2026-02-01T12:00:00.000\"}"),
                                 QStringLiteral("task_modified {\"title\":\"Задача t1\",\"field\":\"due_date\",\"fields\":[\"due_date\"]}"),
                                 QStringLiteral("task_modified {\"title\":\"Задача t1\",\"field\":\"priority\",\"fields\":[\"priority\"],"
                                                "\"priority\":1}"),
                             }));

    // The same section writes nothing at all, not even the stamp.
    const QDateTime stamp = storedTask(QStringLiteral("t1")).updatedAt;
    // Differs from updateTask, which stamps the row even when the values are the same.
    repository().setSection(QStringLiteral("s1"), QStringLiteral("t1"));
    EXPECT_EQ(storedTask(QStringLiteral("t1")).updatedAt, stamp);
    repository().setSection(std::nullopt, QStringLiteral("t1"));
    EXPECT_EQ(takeEntries(),
              QStringList{QStringLiteral("task_modified {\"title\":\"Задача t1\",\"field\":\"section\",\"fields\":[\"section\"]}")});

    repository().archiveTask(QStringLiteral("t1"));
    // The task is already archived, so the second call adds no entry.
    repository().archiveTask(QStringLiteral("t1"));
    EXPECT_EQ(takeEntries(),
              QStringList{QStringLiteral("task_modified {\"title\":\"Задача t1\",\"field\":\"archive\",\"fields\":[\"archive\"]}")});
    repository().unarchiveTask(QStringLiteral("t1"));
    EXPECT_FALSE(storedTask(QStringLiteral("t1")).isArchived);
    // None of the single-field commands in this test records an intent; in this suite intents
    // appear after updateTask.
    EXPECT_TRUE(takeIntents().isEmpty());
}

TEST_F(TaskRepositoryTest, ReschedulingManyIsOneEntryPerChangedTask)
{
    addTask(QStringLiteral("a"), [&](TasksCompanion& task) { task.dueDate = at(2026, 1, 16, 9); });
    addTask(QStringLiteral("b"), [&](TasksCompanion& task) { task.dueDate = at(2026, 1, 20); });
    // The date has no time, so "a" moves to 20 January and keeps its 09:00. "b" already holds
    // exactly this value and "missing" has no row, which leaves one entry for three ids.
    repository().setDueDateMany(at(2026, 1, 20), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("missing")});
    EXPECT_EQ(storedTask(QStringLiteral("a")).dueDate, at(2026, 1, 20, 9));
    EXPECT_EQ(takeEntries().size(), 1);
}

// The order in which labels are passed is not a change; adding or removing one is.
TEST_F(TaskRepositoryTest, LabelsAreComparedAsASet)
{
    addTask(QStringLiteral("t1"));
    repository().setTaskLabels({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("t1"));
    EXPECT_EQ(takeEntries().size(), 1);
    repository().setTaskLabels({QStringLiteral("b"), QStringLiteral("a")}, QStringLiteral("t1"));
    EXPECT_TRUE(takeEntries().isEmpty());
    // The list replaces the whole set, so "a" is removed because it isn't named.
    repository().setTaskLabels({QStringLiteral("b")}, QStringLiteral("t1"));
    EXPECT_EQ(takeEntries(),
              QStringList{QStringLiteral("task_modified {\"title\":\"Задача t1\",\"field\":\"labels\",\"fields\":[\"labels\"]}")});
    EXPECT_EQ(labelNamesOf(QStringLiteral("t1")), QStringList{QStringLiteral("b")});
}

TEST_F(TaskRepositoryTest, DeletedAndMissingTasksAreLeftAlone)
{
    // Both stamps are set to an old, known time, so any write to the row would show when it is
    // compared with the copy taken below.
    addTask(QStringLiteral("gone"), [&](TasksCompanion& task) {
        task.deletedAt = at(2025, 6, 1);
        task.updatedAt = at(2025, 6, 1);
    });
    const TaskEntry before = storedTask(QStringLiteral("gone"));
    // Runs the same five commands on a deleted task and on an id with no row. Both must pass
    // quietly, without an exception.
    for (const QString& id : {QStringLiteral("gone"), QStringLiteral("missing")}) {
        SCOPED_TRACE(id.toStdString());
        repository().setTaskLabels({QStringLiteral("метка")}, id);
        repository().setAssignee(QStringLiteral("user-2"), id);
        repository().deleteTask(id);
        repository().setCompleted(true, id);
        repository().setDueDate(at(2026, 1, 1), id);
    }
    // Compares the whole row, so a renewed deletedAt or updatedAt fails as surely as a changed
    // field.
    EXPECT_EQ(storedTask(QStringLiteral("gone")), before);
    EXPECT_TRUE(db().select(db().taskLabels()).isEmpty());
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(TaskRepositoryTest, AssigningAndDeletingALiveTaskWriteTheirEntries)
{
    addTask(QStringLiteral("t1"), [](TasksCompanion& task) { task.assigneeUserId = QStringLiteral("user-2"); });
    repository().setAssignee(std::nullopt, QStringLiteral("t1"));
    // The task has no assignee by now, yet this call still writes an entry. setAssignee doesn't
    // compare with the stored value first, unlike setPriority or setSection.
    repository().setAssignee(std::nullopt, QStringLiteral("t1"));
    // This QStringList constructor repeats one string, so exactly two identical entries are
    // expected.
    EXPECT_EQ(takeEntries(), (QStringList(2, QStringLiteral("task_assigned {\"title\":\"Задача t1\",\"assigneeUserId\":null}"))));
    repository().deleteTask(QStringLiteral("t1"));
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("task_deleted {\"title\":\"Задача t1\"}")});
    repository().restoreTask(QStringLiteral("t1"));
    EXPECT_TRUE(repository().findTask(QStringLiteral("t1")).has_value());
}

TEST_F(TaskRepositoryTest, BulkDeleteCountsTheTasksItDeletedAndFitsLongTitles)
{
    QStringList ids;
    for (int i = 0; i < 5; ++i) {
        const QString id = QStringLiteral("t%1").arg(i);
        // Five titles of 240 characters make 1200, more than the 1000 allowed for a payload, so
        // they can't all be written out in full.
        addTask(id, [&](TasksCompanion& task) { task.title = QString(240, QChar(u'я')); });
        ids << id;
    }
    // Neither this deleted task nor the unknown id may add to the count.
    addTask(QStringLiteral("old"), [&](TasksCompanion& task) { task.deletedAt = at(2025, 1, 1); });
    ids << QStringLiteral("old") << QStringLiteral("missing");

    repository().deleteTasksBulk(ids);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(storedTask(QStringLiteral("t%1").arg(i)).deletedAt.has_value());
    // Keeps its first deletion time; the bulk command must not stamp it again.
    EXPECT_EQ(storedTask(QStringLiteral("old")).deletedAt, at(2025, 1, 1));
    // Read directly, because the type and the empty task id are separate columns: an entry about
    // many tasks belongs to no single one.
    const QList<ActivityLogEntry> entries = db().select(db().activityLog());
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().type, QStringLiteral("tasks_bulk_deleted"));
    EXPECT_EQ(entries.first().taskId, std::nullopt);
    // The count stays at the real 5 even though the titles have to be cut to fit.
    EXPECT_TRUE(entries.first().payload.startsWith(QStringLiteral("{\"count\":5,\"titles\":[")));
    // The size is in UTF-16 units, not bytes, so each "я" counts as one.
    EXPECT_LE(entries.first().payload.size(), 1000);
    takeEntries();

    // Nothing found: nothing deleted, nothing logged.
    repository().deleteTasksBulk({QStringLiteral("missing")});
    repository().deleteTasksBulk({});
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(TaskRepositoryTest, DuplicateLogsTheCopy)
{
    addTask(QStringLiteral("t1"), [](TasksCompanion& task) { task.title = QStringLiteral("Оригинал"); });
    const QString copy = repository().duplicateTask(QStringLiteral("t1"));
    // An empty id means that no copy was made, so the test stops before looking it up.
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(storedTask(copy).title, QStringLiteral("Оригинал"));
    EXPECT_EQ(takeEntries(), QStringList{QStringLiteral("task_created {\"title\":\"Оригинал\"}")});
    // The unknown id gives an empty string instead of an exception, and nothing is logged.
    EXPECT_EQ(repository().duplicateTask(QStringLiteral("missing")), QString());
    EXPECT_TRUE(takeEntries().isEmpty());
}

TEST_F(TaskRepositoryTest, CreateLabelRefusesABlankName)
{
    const QString id = repository().createLabel(QStringLiteral(" работа "));
    // The name was trimmed when first stored, so asking for it again finds that label and returns
    // its id instead of making a second one.
    EXPECT_EQ(repository().createLabel(QStringLiteral("работа")), id);
    try {
        repository().createLabel(QStringLiteral("  "));
        FAIL() << "a blank label name was accepted";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Введите название метки"));
    }
}

TEST_F(TaskRepositoryTest, DueDateCountsAreByLocalDay)
{
    addTask(QStringLiteral("a"), [&](TasksCompanion& task) { task.dueDate = at(2026, 1, 15, 9); });
    addTask(QStringLiteral("b"), [&](TasksCompanion& task) { task.dueDate = at(2026, 1, 15, 18); });
    // Half an hour past midnight must count for the 16th. Grouped by UTC day it would fall on the
    // 15th in any zone at least an hour ahead of UTC.
    addTask(QStringLiteral("c"), [&](TasksCompanion& task) { task.dueDate = at(2026, 1, 16, 0, 30); });
    // Completed tasks are left out, so the 16th counts 1 and not 2.
    addTask(QStringLiteral("done"), [&](TasksCompanion& task) {
        task.dueDate = at(2026, 1, 16);
        task.isCompleted = true;
    });
    const QMap<QDate, int> expected{{QDate(2026, 1, 15), 2}, {QDate(2026, 1, 16), 1}};
    EXPECT_EQ(repository().dueDateCounts(), expected);
}

// Fills one database with tasks that differ in date, project and state, and checks which of them
// each list picks and in what order. Later counts depend on the rows added before them.
TEST_F(TaskRepositoryTest, ListsByScope)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    addTask(QStringLiteral("untimed"), [&](TasksCompanion& task) {
        task.dueDate = at(2026, 1, 15);
        task.priority = qint64(1);
    });
    addTask(QStringLiteral("timed"), [&](TasksCompanion& task) {
        task.dueDate = at(2026, 1, 15, 8);
        task.projectId = QStringLiteral("p1");
    });
    addTask(QStringLiteral("deadline"), [&](TasksCompanion& task) { task.deadline = at(2026, 1, 15, 20); });
    addTask(QStringLiteral("inbox"));

    const QDateTime now = at(2026, 1, 15, 12);
    // The timed task comes first and the untimed one follows despite its higher priority. A task
    // with just a deadline today is included, at the end.
    EXPECT_EQ(idsOf(valueOf(repository().watchTasks({TaskListScope::Today, {}}, false, now))),
              (QStringList{QStringLiteral("timed"), QStringLiteral("untimed"), QStringLiteral("deadline")}));
    EXPECT_EQ(idsOf(valueOf(repository().watchTasks({TaskListScope::Project, QStringLiteral("p1")}))),
              QStringList{QStringLiteral("timed")});
    EXPECT_EQ(valueOf(repository().watchTasks({TaskListScope::All, {}})).size(), 4);
    // A project scope needs an id; the call itself throws, before any list is read.
    EXPECT_THROW(repository().watchTasks({TaskListScope::Project, {}}), std::invalid_argument);
    EXPECT_EQ(repository().allOpenTasksOnce().size(), 4);
    // The ids must come in the same order as the tasks.
    EXPECT_EQ(repository().openTaskIdsOnce().toList(), idsOf(repository().allOpenTasksOnce()));

    // The other lists are the task DAO's, with deadline-driven tasks among the overdue.
    addTask(QStringLiteral("late"), [&](TasksCompanion& task) {
        task.deadline = at(2026, 1, 14, 18);
        task.assigneeUserId = QStringLiteral("u1");
    });
    addTask(QStringLiteral("archived"), [&](TasksCompanion& task) { task.isArchived = true; });
    repository().setTaskLabels({QStringLiteral("дом")}, QStringLiteral("inbox"));
    // "timed" was due at 08:00 and it is now noon, but a task due earlier today is not overdue.
    // "late" is, by its deadline alone.
    EXPECT_EQ(idsOf(valueOf(repository().watchOverdueTasks(now))), QStringList{QStringLiteral("late")});
    // The reverse of the Today order, and without "deadline", which has no due date.
    EXPECT_EQ(idsOf(valueOf(repository().watchTasks({TaskListScope::Upcoming, {}}, false, now))),
              (QStringList{QStringLiteral("untimed"), QStringLiteral("timed")}));
    // The tasks without a project: "untimed", "deadline", "inbox" and "late". "timed" belongs to
    // p1, and the archived one is left out.
    EXPECT_EQ(valueOf(repository().watchTasks({TaskListScope::Inbox, {}})).size(), 4);
    EXPECT_EQ(idsOf(valueOf(repository().watchAssignedTo(QStringLiteral("u1")))), QStringList{QStringLiteral("late")});
    EXPECT_EQ(idsOf(valueOf(repository().watchArchivedTasks())), QStringList{QStringLiteral("archived")});
    const QString label = db().labelDao().findByName(QStringLiteral("дом"))->id;
    EXPECT_EQ(idsOf(valueOf(repository().watchLabelTasks(label))), QStringList{QStringLiteral("inbox")});
    EXPECT_EQ(valueOf(repository().watchTaskLabels(QStringLiteral("inbox"))).size(), 1);
    EXPECT_EQ(valueOf(repository().watchTask(QStringLiteral("timed")))->id, QStringLiteral("timed"));

    repository().setCompleted(true, QStringLiteral("timed"));
    // Asks for the machine's current day and not the fixture's 15 January, so the completion has
    // to be stamped with real time.
    EXPECT_EQ(idsOf(valueOf(repository().watchCompletedOn(QDateTime::currentDateTime()))), QStringList{QStringLiteral("timed")});
    // "timed" is listed because it is now complete; the archived task, which has no date, is not.
    EXPECT_EQ(repository().notifiableInactiveTaskIdsOnce().toList(), QStringList{QStringLiteral("timed")});
}

TEST_F(TaskRepositoryTest, AFilteredListFollowsEveryTaskChange)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    addTask(QStringLiteral("work"), [](TasksCompanion& task) { task.projectId = QStringLiteral("p1"); });
    addTask(QStringLiteral("home"));
    // The list is created once and read again after each change, so the later checks show that it
    // keeps up without a new query from the caller. "#" filters by project name.
    const LiveTaskList filtered = repository().watchFilteredTasks(QStringLiteral("#Работа"));
    EXPECT_EQ(idsOf(valueOf(filtered)), QStringList{QStringLiteral("work")});

    repository().setProject(QStringLiteral("p1"), QStringLiteral("home"));
    // Moving "home" into the project has to bring it into the list that is already open.
    EXPECT_EQ(valueOf(filtered).size(), 2);
    repository().deleteTask(QStringLiteral("work"));
    EXPECT_EQ(idsOf(valueOf(filtered)), QStringList{QStringLiteral("home")});
}

// Label and project names live in their own tables: a filter on them follows
// those tables too, not only the tasks.
TEST_F(TaskRepositoryTest, AFilteredListFollowsLabelAndProjectChanges)
{
    addProject(QStringLiteral("p1"), QStringLiteral("Работа"));
    addTask(QStringLiteral("work"), [](TasksCompanion& task) { task.projectId = QStringLiteral("p1"); });
    addTask(QStringLiteral("home"));
    repository().setTaskLabels({QStringLiteral("срочно")}, QStringLiteral("work"));
    const LiveTaskList byLabel = repository().watchFilteredTasks(QStringLiteral("@срочно"));
    // No project has this name yet, so the list starts empty and must fill once a project is
    // renamed to it.
    const LiveTaskList byProject = repository().watchFilteredTasks(QStringLiteral("#Офис"));
    EXPECT_EQ(idsOf(valueOf(byLabel)), QStringList{QStringLiteral("work")});
    EXPECT_TRUE(valueOf(byProject).isEmpty());

    // A link written alone, as a download would, leaves the tasks table untouched.
    const QString label = db().labelDao().findByName(QStringLiteral("срочно"))->id;
    // Goes straight to the link table and bypasses setTaskLabels, so nothing but the change in
    // that table can tell the list to update.
    db().insert(db().taskLabels(), TaskLabelsCompanion::insert(QStringLiteral("link-home"), QStringLiteral("home"), label));
    EXPECT_EQ(valueOf(byLabel).size(), 2);

    db().labelDao().deleteLabel(label);
    // Deleting the label drops both tasks from the list, the one linked by the repository and the
    // one linked by hand.
    EXPECT_TRUE(valueOf(byLabel).isEmpty());

    ProjectChanges rename;
    rename.name = QStringLiteral("Офис");
    db().projectDao().updateProject(QStringLiteral("p1"), rename);
    // The rename changed the projects table alone; "work" now matches although its own row is the
    // same as before.
    EXPECT_EQ(idsOf(valueOf(byProject)), QStringList{QStringLiteral("work")});
}

} // namespace
} // namespace korvane
