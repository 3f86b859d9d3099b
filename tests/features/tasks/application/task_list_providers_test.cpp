/*
 * Drives the task list providers against a test database and checks which rows they show, when
 * they signal a change and how many queries they keep open. The fixture swaps in a calendar whose
 * clock is a plain member, so a test changes the day by setting that member and then refreshing
 * the calendar. Most tests follow one path: add rows, watch a provider, write through a DAO, the
 * settings or the signed-in user, settle, then compare what the provider holds. The later tests go
 * beyond the rows shown, to the number of signals, the recorded row change and the list buffer
 * itself, and check the filtered lists against a full read.
 */
#include "database/daos/task_dao.h"
#include "database/daos/task_list_change.h"
#include "features/display/application/display_providers.h"
#include "features/projects/application/project_providers.h"
#include "features/search/application/search_providers.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "features/tasks/application/task_calendar_day.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_list_providers.h"
#include "features/tasks/application/task_list_value.h"
#include "features/tasks/application/task_repository.h"
#include "support/provider_fixture.h"

#include <QRandomGenerator>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

TEST(TaskCalendarDay, ArmsForJustAfterMidnightAndMovesOnRefresh)
{
    // The lambda below captures this variable by reference, so assigning to it later moves the
    // calendar's clock without waiting.
    QDateTime now(QDate(2026, 3, 28), QTime(23, 59, 59, 950));
    TaskCalendarDay calendar([&now] { return now; });
    QSignalSpy moved(&calendar, &TaskCalendarDay::dayChanged);
    EXPECT_EQ(calendar.day(), QDateTime(QDate(2026, 3, 28), QTime()));
    // 50 ms remain until midnight and 150 are expected, so the timer aims about 100 ms past it;
    // firing early would find the old day still current. The tolerance of 20 absorbs time spent
    // between arming and reading.
    EXPECT_NEAR(calendar.remainingMillis(), 150, 20);

    calendar.refresh(); // same day: the state stays, the timer is armed again
    EXPECT_EQ(moved.count(), 0);
    // A timer that fires late (the computer slept) still yields the right day.
    now = QDateTime(QDate(2026, 3, 30), QTime(7, 0));
    calendar.refresh();
    // Two midnights were passed, yet one signal is expected: the day is taken from the clock at
    // refresh, not stepped forward a day at a time.
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(calendar.day(), QDateTime(QDate(2026, 3, 30), QTime()));
    // From 07:00 there are 17 hours to the next midnight, so more than 16 must remain. This shows
    // the timer was armed again from the new time.
    EXPECT_GT(calendar.remainingMillis(), 16 * 3600 * 1000);
}

// Fixture with a movable clock. Setting m_now changes nothing by itself; lists follow the new day
// after m_calendar->refresh().
class TaskListProvidersTest : public ProviderFixture
{
protected:
    TaskListProvidersTest()
    {
        // Done before the reads below, so that what they build already finds this calendar. The
        // member initialisers have run by now, so m_calendar is set.
        scope().overrideWithValue(taskCalendarDayProvider, m_calendar);
        // Watched for the scope's life anyway; read first so the counts below start after them.
        scope().read(hideOthersTasksProvider);
        scope().read(appSettingsProvider);
        settle();
    }

    // Number of queries the store holds open now. Tests compare it with an earlier reading, since
    // the fixture's own reads may hold some open too.
    int liveQueries() { return db().queryStore().liveCount(); }

    // Declared before m_calendar because members are initialised in that order, and the calendar's
    // clock reads this one.
    QDateTime m_now = at(QDate(2026, 3, 23), 12);
    std::shared_ptr<TaskCalendarDay> m_calendar = std::make_shared<TaskCalendarDay>([this] { return m_now; });
};

TEST_F(TaskListProvidersTest, DayListsFollowTheCalendarDay)
{
    addTask("monday", [](TasksCompanion& t) { t.dueDate = at(QDate(2026, 3, 23), 9); });
    addTask("tuesday", [](TasksCompanion& t) { t.dueDate = at(QDate(2026, 3, 24)); });
    const auto todayList = scope().read(todayTasksProvider);
    const auto overdue = scope().read(overdueTasksProvider);
    EXPECT_EQ(idsOf(todayList), QStringList({"monday"}));
    EXPECT_TRUE(idsOf(overdue).isEmpty());
    // One minute into Tuesday. No row is written between the two sets of expectations, so the
    // lists can differ only because the calendar moved.
    m_now = at(QDate(2026, 3, 24), 0, 1);
    m_calendar->refresh();
    EXPECT_EQ(idsOf(todayList), QStringList({"tuesday"}));
    EXPECT_EQ(idsOf(overdue), QStringList({"monday"}));
}

TEST_F(TaskListProvidersTest, HidesTasksOfOthersOnlyWhereAskedAndWhenSignedIn)
{
    addProject("p", "Проект");
    // Makes six tasks: unassigned, mine and another user's, once in the inbox and once in the
    // project.
    for (const char* assignee : {"", "me", "other"}) {
        addTask(QStringLiteral("inbox-") + assignee, [&](TasksCompanion& t) {
            // An empty string starts with its terminator, so this test is false and the assignee
            // is left unset instead of being set to empty text.
            if (*assignee)
                t.assigneeUserId = QString(assignee);
        });
        addTask(QStringLiteral("project-") + assignee, [&](TasksCompanion& t) {
            t.projectId = QStringLiteral("p");
            if (*assignee)
                t.assigneeUserId = QString(assignee);
        });
    }
    const auto inbox = taskListProvider.watch(scope(), {TaskListScope::Inbox, {}});
    const auto project = taskListProvider.watch(scope(), {TaskListScope::Project, QStringLiteral("p")});
    // Sorted because this test is about which tasks are shown, not their order.
    const auto sorted = [](QStringList ids) { ids.sort(); return ids; };

    SettingsRepository(db()).setHideOthersTasks(true);
    EXPECT_EQ(idsOf(inbox).size(), 3); // signed out: nothing is hidden
    setCurrentUserId(QStringLiteral("me"));
    // Hiding drops tasks assigned to somebody else; the unassigned one stays.
    EXPECT_EQ(sorted(idsOf(inbox)), QStringList({"inbox-", "inbox-me"}));
    // The project list ignores the setting even while signed in, so the other user's task is still
    // there.
    EXPECT_EQ(idsOf(project).size(), 3);
    SettingsRepository(db()).setHideOthersTasks(false);
    EXPECT_EQ(idsOf(inbox).size(), 3);
}

TEST_F(TaskListProvidersTest, AssignedToMeFollowsTheSignedInUser)
{
    addTask("mine", [](TasksCompanion& t) { t.assigneeUserId = QStringLiteral("me"); });
    addTask("theirs", [](TasksCompanion& t) { t.assigneeUserId = QStringLiteral("other"); });
    const auto assigned = scope().read(assignedToMeProvider);
    // With nobody signed in the list is empty; it does not fall back to showing assigned tasks in
    // general.
    EXPECT_TRUE(idsOf(assigned).isEmpty());
    setCurrentUserId(QStringLiteral("me"));
    EXPECT_EQ(idsOf(assigned), QStringList({"mine"}));
    setCurrentUserId(QStringLiteral("other"));
    EXPECT_EQ(idsOf(assigned), QStringList({"theirs"}));
    // The same filter object is kept across the next change of user, so its "me" has to be
    // resolved again and not fixed when the filter is first watched.
    const auto assignedFilter = filteredTasksProvider.watch(scope(), "+я");
    EXPECT_EQ(idsOf(assignedFilter), QStringList({"theirs"}));
    setCurrentUserId(QStringLiteral("me"));
    EXPECT_EQ(idsOf(assignedFilter), QStringList({"mine"}));
}

TEST_F(TaskListProvidersTest, AProjectListNeedsItsProject)
{
    // Project scope without an id is a caller's mistake that surfaces as an error in the value, so
    // watching it does not throw.
    const auto list = taskListProvider.watch(scope(), {TaskListScope::Project, std::nullopt});
    settle();
    EXPECT_TRUE(list->value().hasError());
}

TEST_F(TaskListProvidersTest, CompletedTasksOnlyInTheListsThatAskForThem)
{
    addTask("open");
    // Due on the fixture's current day, so its date alone would put it in Today. That makes the
    // last expectation below meaningful: Today leaves it out even through the provider that
    // includes completed tasks.
    addTask("done", [](TasksCompanion& t) { t.isCompleted = true; t.dueDate = at(QDate(2026, 3, 23), 10); });
    EXPECT_EQ(idsOf(taskListProvider.watch(scope(), {TaskListScope::Inbox, {}})), QStringList({"open"}));
    EXPECT_EQ(idsOf(taskListWithCompletedProvider.watch(scope(), {TaskListScope::Inbox, {}})).size(), 2);
    EXPECT_TRUE(idsOf(taskListWithCompletedProvider.watch(scope(), {TaskListScope::Today, {}})).isEmpty());
}

TEST_F(TaskListProvidersTest, DueDateCountsPerLocalDay)
{
    addTask("a", [](TasksCompanion& t) { t.dueDate = at(QDate(2026, 3, 25), 9); });
    addTask("b", [](TasksCompanion& t) { t.dueDate = at(QDate(2026, 3, 25), 18); });
    addTask("undated");
    const AsyncValue<QMap<QDate, int>> counts = dueDateCountsProvider(scope());
    ASSERT_TRUE(counts.hasData());
    // 09:00 and 18:00 fall under one date key, giving 2. The undated task adds no key at all,
    // since the whole map is compared.
    EXPECT_EQ(counts.value(), (QMap<QDate, int>{{QDate(2026, 3, 25), 2}}));
}

TEST_F(TaskListProvidersTest, KeyedFamiliesAreReleasedWhenNobodyWatches)
{
    // Taken after the fixture has settled its own reads, so what it opened is not mistaken for a
    // leak at the end.
    const int before = liveQueries();
    {
        // This list owns the watched members as plain QObject pointers. Leaving the block destroys
        // it, which is what lets the families release them.
        QList<std::shared_ptr<QObject>> watched{
            filteredTasksProvider.watch(scope(), "п1"),
            filteredTasksProvider.watch(scope(), "п2"),
            searchResultsProvider.watch(scope(), {"мол", SearchCompletionFilter::Active}),
            searchResultsProvider.watch(scope(), {"моло", SearchCompletionFilter::Active}),
            taskByIdProvider.watch(scope(), "t1"),
            taskLabelsProvider.watch(scope(), "t1"),
            labelTasksProvider.watch(scope(), "l1"),
            taskListProvider.watch(scope(), {TaskListScope::Today, {}}),
            taskListWithCompletedProvider.watch(scope(), {TaskListScope::All, {}}),
            taskCheckItemsProvider.watch(scope(), "t1"),
            taskCommentsProvider.watch(scope(), "t1"),
            taskConflictProvider.watch(scope(), "t1"),
            sectionsForProjectProvider.watch(scope(), "p1"),
            displayOptionsProvider.watch(scope(), "inbox"),
        };
        settle();
        // Fourteen members are watched and at least eleven new queries must be open. The bound is
        // loose because a member need not match exactly one query.
        EXPECT_GT(liveQueries(), before + 10);
        // Equal keys share one member while it is watched.
        EXPECT_EQ(filteredTasksProvider.watch(scope(), "п1"), watched.first());
        // Two keys, two members: watching the first key again, just above, added none.
        EXPECT_EQ(filteredTasksProvider.liveCount(scope()), 2);
    }
    // Gives the release time to take effect before the counts are compared.
    settle();
    EXPECT_EQ(liveQueries(), before);
    EXPECT_EQ(filteredTasksProvider.liveCount(scope()), 0);
}

// The screens repaint on every `changed`: a write tells only the lists whose rows it
// changed, each once, and a write no list shows tells none.
TEST_F(TaskListProvidersTest, AWriteNotifiesOnlyTheListsWhoseRowsItChanged)
{
    addProject("p", "Работа");
    // Due today and without a project, so this one task sits in the today list, the inbox and the
    // inbox count.
    addTask("inbox", [&](TasksCompanion& t) { t.dueDate = at(m_now.date(), 9); });
    addTask("work", [](TasksCompanion& t) { t.projectId = QStringLiteral("p"); });
    struct Watched
    {
        // Step::heard refers to lists by this text, so the two spellings must match exactly.
        const char* name;
        std::shared_ptr<LiveValueBase> value;
    };
    const QList<Watched> watched{
        {"today", scope().read(todayTasksProvider)},
        {"inbox", scope().read(inboxTasksProvider)},
        {"inbox count", scope().read(inboxCountProvider)},
        {"filter #работа", filteredTasksProvider.watch(scope(), QStringLiteral("#работа"))},
        {"projects", scope().read(projectsProvider)},
    };
    // The first load must be over before the spies are attached, or its signals could be counted
    // against the first step.
    settle();
    QList<std::shared_ptr<QSignalSpy>> spies;
    // Spies are kept in the same order as the watched lists; the check below pairs them by index.
    for (const Watched& entry : watched)
        spies << std::make_shared<QSignalSpy>(entry.value.get(), &LiveValueBase::changed);
    const auto retitle = [this](const char* id, const char* title) {
        TaskDetailsUpdate update;
        update.title = QString::fromUtf8(title);
        db().taskDao().updateTaskDetails(QString::fromUtf8(id), update);
    };

    struct Step
    {
        const char* name;
        std::function<void()> write;
        QStringList heard;
    };
    // The steps run in order on one database, so each starts from the rows the previous ones left.
    // Renaming the inbox task is heard by today and inbox but not by the count, whose number stays
    // 1. The second inbox task has no due date, so today stays silent while the count goes to 2.
    const QList<Step> steps{
        {"the same values written again", [&] {
             // The update does reach the table, but the values stay the same, so no list may
             // signal: what counts is changed rows, not the write.
             TasksCompanion same;
             same.title = QStringLiteral("Задача work");
             db().update(db().tasks(), same, QStringLiteral("id = ?"), {QStringLiteral("work")});
         }, {}},
        {"a project task renamed", [&] { retitle("work", "Отчёт"); }, {"filter #работа"}},
        {"an inbox task renamed", [&] { retitle("inbox", "Купить хлеб"); }, {"today", "inbox"}},
        {"a project task added", [&] { addTask("work2", [](TasksCompanion& t) { t.projectId = QStringLiteral("p"); }); },
         {"filter #работа"}},
        {"the project's colour", [&] {
             // The colour belongs to the project's row and not to its tasks, so the filter by
             // project name must stay quiet.
             ProjectsCompanion colour;
             colour.color = QStringLiteral("#FF0000");
             db().update(db().projects(), colour, QStringLiteral("id = ?"), {QStringLiteral("p")});
         }, {"projects"}},
        {"an inbox task added", [&] { addTask("inbox2"); }, {"inbox", "inbox count"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Forgets earlier signals so that the counts belong to this step alone.
        for (const auto& spy : spies)
            spy->clear();
        step.write();
        settle();
        for (qsizetype i = 0; i < watched.size(); ++i) {
            SCOPED_TRACE(watched.at(i).name);
            // Exactly one signal is required where the list is named, so a repeated notification
            // fails as surely as a missing one.
            EXPECT_EQ(spies.at(i)->count(), step.heard.contains(QString::fromUtf8(watched.at(i).name)) ? 1 : 0);
        }
    }
}

// The screens' lists take a write as its one row: each says which row came, went,
// moved or changed, and that step alone turns its old rows into the new ones.
TEST_F(TaskListProvidersTest, AWriteReachesTheScreensListsAsItsRowAlone)
{
    addProject("p", "Работа");
    for (int i = 0; i < 60; ++i) {
        // Ids are padded to two digits, t00 to t59. Even numbers go to the inbox, odd ones to the
        // project, and multiples of three are due today, so the watched lists overlap. For
        // example, t09 is in today and in the project filter, with priority 2.
        addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [&](TasksCompanion& t) {
            t.priority = 1 + i % 4;
            if (i % 2)
                t.projectId = QStringLiteral("p");
            if (i % 3 == 0)
                t.dueDate = at(m_now.date(), 9);
        });
    }
    struct Watched
    {
        const char* name;
        std::shared_ptr<TaskListProvider> list;
        QList<TaskEntry> before;
    };
    QList<Watched> watched{
        {"today", scope().read(todayTasksProvider), {}},
        {"inbox", scope().read(inboxTasksProvider), {}},
        {"filter #работа", filteredTasksProvider.watch(scope(), QStringLiteral("#работа")), {}},
    };
    // One write that touches a single task. The id tells the check which lists ought to have
    // recorded it.
    struct Step
    {
        const char* name;
        QString taskId;
        std::function<void()> write;
    };
    // One write can mean different things to different lists: t18 is even and a multiple of three,
    // so moving it to the project removes it from the inbox, adds it to the filter and changes it
    // in place in today.
    const QList<Step> steps{
        {"renamed", QStringLiteral("t06"), [&] { db().taskDao().updateTaskDetails(QStringLiteral("t06"), {.title = QStringLiteral("Купить хлеб")}); }},
        {"moved in the order", QStringLiteral("t09"), [&] { db().taskDao().updateTaskDetails(QStringLiteral("t09"), {.priority = 4}); }},
        {"completed", QStringLiteral("t12"), [&] { db().taskDao().toggleTask(QStringLiteral("t12"), true); }},
        {"moved to the project", QStringLiteral("t18"), [&] { db().taskDao().updateTaskDetails(QStringLiteral("t18"), {.projectId = QStringLiteral("p")}); }},
        {"added", QStringLiteral("new"), [&] { addTask("new", [&](TasksCompanion& t) { t.dueDate = at(m_now.date(), 8); }); }},
    };
    settle();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The old rows must be saved before the write, because the recorded change is replayed on
        // them afterwards.
        for (Watched& entry : watched)
            entry.before = valueOf(entry.list);
        step.write();
        settle();
        for (const Watched& entry : watched) {
            SCOPED_TRACE(entry.name);
            const QList<TaskEntry> now = valueOf(entry.list);
            // The change record is reached through a separate interface, so the cast also checks
            // that the list really offers it.
            const auto* source = dynamic_cast<const TaskListChangeSource*>(entry.list.get());
            ASSERT_NE(source, nullptr);
            // Looks at both sides of the write: a row that left is found only before it, one that
            // arrived only after it.
            const bool shown = idsOf(entry.before).contains(step.taskId) || idsOf(now).contains(step.taskId);
            // A list the task never touched must keep its rows. Its last change is not examined,
            // as that may still describe an earlier step.
            if (!shown) {
                EXPECT_EQ(entry.before, now);
                continue;
            }
            const TaskListChange& change = source->lastChange();
            // A change marked as everything would make a screen rebuild, and the one-row checks
            // below would have no meaning.
            ASSERT_FALSE(change.everything);
            ASSERT_EQ(change.rows.size(), 1u);
            EXPECT_EQ(change.rows.front().taskId, step.taskId);
            QList<TaskEntry> replayed = entry.before;
            applyRowChange(replayed, change.rows.front());
            // Compares whole entries in order, so a wrong position or stale content in the
            // recorded change fails here.
            EXPECT_EQ(replayed, now);
        }
    }
    // After a chain of single-row edits, small errors could have piled up. A query opened now, for
    // the same day, shows whether the edited list has drifted.
    TaskRepository repository(db());
    const LiveTaskList today = repository.watchTasks({TaskListScope::Today, {}}, false, m_now);
    settle();
    EXPECT_EQ(valueOf(watched[0].list), today->value().value()) << "still what a fresh read gives";
}

// A list shows its query's own rows: a change the query makes in place costs that
// row, not a copy of the whole list (the overdue list holds thousands of tasks) that
// would then be held twice. The rows shown stay the query's through moves, removals,
// many changes at once, a new day's query and others' tasks hidden and shown again.
TEST_F(TaskListProvidersTest, AListShowsItsQuerysOwnRowsThroughEveryChange)
{
    setCurrentUserId(QStringLiteral("me"));
    for (int i = 0; i < 40; ++i) {
        addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [&](TasksCompanion& t) {
            t.priority = 1 + i % 4;
            // Eight of the forty, t00, t05 up to t35, belong to another user. The tasks renamed in
            // the steps are not among them, so they remain visible while others' tasks are hidden.
            if (i % 5 == 0)
                t.assigneeUserId = QStringLiteral("other");
        });
    }
    // Filled by the callback below, and replaced whenever the list asks for a new query, so the
    // checks always look at the query in use.
    LiveTaskList query;
    // The day passed to the callback is ignored because the inbox does not depend on it. A new day
    // therefore brings a new query with equal rows, which is why that step expects no signal.
    const auto shown = std::make_shared<TaskListValue>(
        [&](const QDateTime&) {
            query = db().taskDao().watchInbox();
            return query;
        },
        m_calendar, scope().read(hideOthersTasksProvider));
    settle();
    QSignalSpy told(shown.get(), &LiveValueBase::changed);
    const auto retitle = [this](const char* id, const char* title) {
        db().taskDao().updateTaskDetails(QString::fromUtf8(id), {.title = QString::fromUtf8(title)});
    };
    const auto hideOthers = [this](bool hide) { SettingsRepository(db()).setHideOthersTasks(hide); };

    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool hidden;  // others' tasks are hidden after it
        bool oneRow;  // the query edits one row where it stands
        // Signals expected from the list for the whole step, however many writes it makes.
        int told;
    };
    const QList<Step> steps{
        {"renamed", [&] { retitle("t03", "Купить хлеб"); }, false, true, 1},
        {"moved in the order", [&] { db().taskDao().updateTaskDetails(QStringLiteral("t06"), {.priority = 4}); },
         false, false, 1},
        {"removed", [&] { db().taskDao().deleteTask(QStringLiteral("t07")); }, false, false, 1},
        {"added", [&] { addTask("new"); }, false, false, 1},
        {"many moved at once", [&] {
             // Thirty writes but one signal expected, as the step settles once. Each priority
             // moves on by one and wraps round: t10 goes from 3 to 4, t11 from 4 to 1.
             for (int i = 10; i < 40; ++i)
                 db().taskDao().updateTaskDetails(QStringLiteral("t%1").arg(i), {.priority = 1 + (i + 1) % 4});
         }, false, false, 1},
        {"a new day's query, the same rows", [&] {
             m_now = m_now.addDays(1);
             m_calendar->refresh();
         }, false, false, 0},
        {"renamed on the new day", [&] { retitle("t04", "Позвонить"); }, false, true, 1},
        {"others' tasks hidden", [&] { hideOthers(true); }, true, false, 1},
        {"renamed while hidden", [&] { retitle("t08", "Отчёт"); }, true, true, 1},
        {"others' tasks shown again", [&] { hideOthers(false); }, false, false, 1},
        {"renamed once shown", [&] { retitle("t09", "Письмо"); }, false, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Keeps just the address of the query's buffer, for comparison and never to be read
        // through, since the step may free it. Holding a QList copy here would share the buffer
        // and force the next edit to detach, breaking the very thing being tested.
        const TaskEntry* queryRowsBefore = query->value().value().constData();
        told.clear();
        step.act();
        settle();
        ASSERT_TRUE(query->value().hasData());
        ASSERT_TRUE(shown->value().hasData());
        const QList<TaskEntry>& rows = query->value().value();
        const QList<TaskEntry>& seen = shown->value().value();
        // An independent read of the table, so that the query and the list cannot agree with each
        // other on wrong rows.
        const QList<TaskEntry> fresh = db().taskDao().selectFiltered(TaskFilter::inbox());
        EXPECT_EQ(seen, step.hidden ? filterAssignedToOthers(fresh, QStringLiteral("me")) : fresh);
        EXPECT_EQ(told.count(), step.told);
        // Equal addresses mean one shared buffer. While others' tasks are hidden the list has to
        // hold a filtered list of its own, so the comparison is skipped.
        if (!step.hidden)
            EXPECT_EQ(seen.constData(), rows.constData()) << "the rows shown are a copy of the query's";
        if (step.oneRow) {
            // The address from before the step is still in use, so the row was edited in place.
            // Steps that move, add or remove rows make no such promise.
            EXPECT_EQ(rows.constData(), queryRowsBefore) << "a one-row change copied the query's whole list";
            if (!step.hidden) {
                EXPECT_FALSE(shown->lastChange().everything);
                EXPECT_EQ(shown->lastChange().rows.size(), 1u);
            }
        }
    }
}

// The filtered lists read from the in-memory index; the repository's filtered
// query reads everything again each time, so it serves as the reference.
TEST_F(TaskListProvidersTest, FilteredListsStayEqualToAFullReadAcrossWrites)
{
    // One of the filters below asks for the current user's tasks, which needs somebody signed in.
    setCurrentUserId(QStringLiteral("me"));
    addProject("p", "Работа");
    const QString home = addLabel("Дом");
    TaskRepository repository(db());
    // Chosen so that the writes below move tasks in and out: by priority, completion, project,
    // label, due date and assignee.
    const QStringList queries{"п1", "выполнено:да", "#работа", "@дом", "сегодня", "+я без-даты", "выполнено:нет п2"};
    QList<std::shared_ptr<TaskListProvider>> lists;
    for (const QString& query : queries)
        lists << filteredTasksProvider.watch(scope(), query);
    // Compares ids and their order, not full entries. The reference query is opened anew for each
    // filter at each check, so it carries nothing over from earlier writes.
    const auto check = [&](const char* step) {
        settle();
        for (int i = 0; i < queries.size(); ++i) {
            SCOPED_TRACE(std::string(step) + " / " + queries[i].toStdString());
            const LiveTaskList reference = repository.watchFilteredTasks(queries[i]);
            settle();
            ASSERT_TRUE(reference->value().hasData());
            EXPECT_EQ(idsOf(lists[i]), idsOf(reference->value().value()));
        }
    };
    // A fixed seed makes the sequence of draws repeatable. Adding or removing a draw shifts the
    // ones after it and so changes the data.
    QRandomGenerator random(7);
    for (int i = 0; i < 40; ++i) {
        addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [&](TasksCompanion& t) {
            t.priority = 1 + random.bounded(4);
            if (random.bounded(2))
                t.projectId = QStringLiteral("p");
            // About two tasks in three get a date, from two days ago to two days ahead, since the
            // upper bound is exclusive. It is based on the real current date, not on m_now.
            if (random.bounded(3))
                t.dueDate = at(QDate::currentDate().addDays(random.bounded(-2, 3)), random.bounded(2) * 10);
            if (random.bounded(3) == 0)
                t.assigneeUserId = QStringLiteral("me");
        });
    }
    check("created");
    for (int step = 0; step < 30; ++step) {
        // The same id may be drawn again, so some writes can hit a task that was already archived
        // or deleted.
        const QString id = QStringLiteral("t%1").arg(random.bounded(40), 2, 10, QLatin1Char('0'));
        switch (step % 5) {
        case 0: db().taskDao().toggleTask(id, random.bounded(2)); break;
        case 1: link(id, home); break;
        case 2: db().taskDao().archiveTask(id); break;
        case 3: db().taskDao().deleteTask(id); break;
        case 4: {
            TaskDetailsUpdate update;
            update.priority = 1 + random.bounded(4);
            // An explicit null clears the due date, whereas leaving the field unset would keep it.
            // This is how a task can come to match the filter for tasks without a date.
            update.dueDate = Value<QDateTime>::null();
            db().taskDao().updateTaskDetails(id, update);
            break;
        }
        }
        check("after a write");
    }
    // As a download brings them: many rows changed, added and gone in one commit.
    db().transaction([&] {
        // Inserts forty more tasks inside the transaction, so the lists must take in all of these
        // writes together rather than row by row.
        for (int i = 40; i < 80; ++i) {
            addTask(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')), [&](TasksCompanion& t) {
                t.priority = 1 + random.bounded(4);
                if (random.bounded(2))
                    t.projectId = QStringLiteral("p");
            });
        }
        // Touches the even ids of the first forty: multiples of four are toggled, the rest get a
        // new priority. Some of them may have been deleted by the steps above.
        for (int i = 0; i < 40; i += 2) {
            const QString id = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
            if (i % 4 == 0)
                db().taskDao().toggleTask(id, random.bounded(2));
            else
                db().taskDao().updateTaskDetails(id, {.priority = 1 + random.bounded(4)});
        }
        // These three were inserted earlier in this same transaction, so they come and go before
        // the commit and must not turn up in a list.
        db().deleteWhere(db().tasks(), "id IN ('t41', 't43', 't45')", {});
    });
    check("many rows in one commit");
    // No task row is written here, yet the filter on the old project name has to be worked out
    // again.
    db().update(db().projects(), [] { ProjectsCompanion c; c.name = QStringLiteral("Дом"); return c; }(), "id = ?", {"p"});
    check("project renamed");
}

TEST_F(TaskListProvidersTest, FilteredListsSeeRowsStampedInThePastAndRowsRemovedOutright)
{
    addTask("a");
    const auto all = filteredTasksProvider.watch(scope(), "выполнено:нет");
    EXPECT_EQ(idsOf(all), QStringList({"a"}));
    // As the server sends them: stamped long ago, or gone without a soft delete.
    addTask("from-server", [](TasksCompanion& t) { t.updatedAt = QDateTime(QDate(2001, 1, 1), QTime()); });
    // The new row is stamped far earlier than the one already shown, so looking only for later
    // update times would miss it.
    EXPECT_EQ(idsOf(all).size(), 2);
    // Removes the row itself, leaving nothing behind in the table that a search for changed rows
    // could find.
    db().deleteWhere(db().tasks(), "id = ?", {"a"});
    EXPECT_EQ(idsOf(all), QStringList({"from-server"}));
}

} // namespace
