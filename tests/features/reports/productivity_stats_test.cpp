/*
 * Feeds hand-built inputs to the statistics calculation and checks the resulting counts, lists,
 * streaks, charts and rankings. No database or real clock is involved: the input carries its own
 * now, and small helpers build tasks and log entries around a fixed Wednesday. A recurring theme
 * is that numbers take every completion, while day lists show a task once and only if its row is
 * in the input. Log entries reach the calculation through addLoggedCompletions, which alters the
 * input and so has to run before calculate.
 */
#include "features/reports/application/productivity_stats.h"
#include "features/reports/application/productivity_stats_providers.h"

#include "support/qt_printers.h"
#include "support/test_values.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Wednesday 11 March 2026, afternoon (Europe/Berlin).
const QDate kToday(2026, 3, 11);
// Has to follow kToday: constants at namespace scope in one file are initialised in order of
// definition.
const QDateTime kNow(kToday, QTime(15, 0));

// Builds the time in the local time zone, so the daylight saving cases below depend on the zone
// the tests run in.
QDateTime at(const QDate& day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// The completed flag is derived from completedAt, so the two cannot disagree. Passing nullopt
// gives an open task.
TaskEntry task(const QString& id, std::optional<QDateTime> completedAt, std::optional<QString> projectId = {})
{
    TaskEntry entry;
    entry.id = id;
    entry.title = id;
    entry.isCompleted = completedAt.has_value();
    entry.completedAt = completedAt;
    entry.projectId = projectId;
    return entry;
}

TaskEntry dueTask(const QString& id, const QDateTime& due)
{
    TaskEntry entry = task(id, std::nullopt);
    entry.dueDate = due;
    return entry;
}

// A week of work: tasks finished today, yesterday and earlier, one recurring
// task advanced three times today, overdue tasks and labels.
ProductivityStatsInput fixture()
{
    ProductivityStatsInput input;
    input.now = kNow;
    input.rangeDays = 7;
    // Only "work" has a project row. The tasks below also use "gone", which has none, and some
    // have no project, so the ranking meets all three situations.
    input.projects = {ProjectEntry{}};
    input.projects[0].id = QStringLiteral("work");
    input.projects[0].name = QStringLiteral("Работа");
    input.tasks = {
        task(QStringLiteral("t1"), at(kToday, 9), QStringLiteral("work")),
        task(QStringLiteral("t2"), at(kToday, 11)),
        task(QStringLiteral("t3"), at(kToday.addDays(-1), 23, 59), QStringLiteral("work")),
        task(QStringLiteral("t4"), at(kToday.addDays(-2), 0, 1), QStringLiteral("gone")),
        task(QStringLiteral("t5"), at(kToday.addDays(-10), 12)),
        task(QStringLiteral("rec"), std::nullopt, QStringLiteral("work")),
        dueTask(QStringLiteral("o2"), at(kToday.addDays(-5), 0)),
        dueTask(QStringLiteral("o1"), at(kToday.addDays(-21), 0)),
        dueTask(QStringLiteral("todayLate"), at(kToday, 8)),
    };
    input.labelNames.insert(QStringLiteral("t1"), {QStringLiteral("срочно"), QStringLiteral("дом")});
    input.labelNames.insert(QStringLiteral("t3"), {QStringLiteral("срочно")});
    // The advances of "rec" are deliberately out of time order, with the latest in the middle, so
    // taking the first or last entry would give the wrong time. "vanished" has no task row.
    input.recurring = {
        {at(kToday, 7), QStringLiteral("rec"), QStringLiteral("work")},
        {at(kToday, 12), QStringLiteral("rec"), QStringLiteral("work")},
        {at(kToday, 10), QStringLiteral("rec"), QStringLiteral("work")},
        {at(kToday.addDays(-3), 10), QStringLiteral("vanished"), std::nullopt},
    };
    return input;
}

QStringList idsOf(const QList<CompletedTaskRef>& refs)
{
    QStringList ids;
    for (const CompletedTaskRef& ref : refs)
        ids << ref.task().id;
    return ids;
}

TEST(ProductivityStatsTest, CountsAndListsOnAFixedWeek)
{
    const ProductivityStats stats = ProductivityStatsService::calculate(fixture());
    // Today: t1, t2 and three advances of "rec".
    EXPECT_EQ(stats.completedToday, 5);
    // Since Monday 9 March: today's five, t3 (Tuesday), t4 (Monday 00:01).
    EXPECT_EQ(stats.completedThisWeek, 7);
    // Latest first, with the three advances of "rec" at 7, 10 and 12 folded into one entry at 12.
    // That places it before t2 at 11 and t1 at 9, and explains why the count is 5 but the list has
    // 3.
    EXPECT_EQ(idsOf(stats.completedTodayTasks), (QStringList{"rec", "t2", "t1"}));
    EXPECT_EQ(stats.completedTodayTasks.first().completedAt, at(kToday, 12));
    // t3 at 23:59 on Tuesday and t4 at 00:01 on Monday sit right at the edges of their days. The
    // advance of "vanished" was on Sunday, before the week began.
    EXPECT_EQ(idsOf(stats.completedThisWeekTasks), (QStringList{"rec", "t2", "t1", "t3", "t4"}));
    // A task due earlier today is not overdue.
    EXPECT_EQ(stats.overdueCount, 2);
    EXPECT_EQ(stats.overdueTasks.first().id, QStringLiteral("o1"));
    // 11th to 8th (the 8th by the advance of a task no longer visible), none on the 7th.
    EXPECT_EQ(stats.streak, 4);

    ASSERT_EQ(stats.daily.size(), 7);
    EXPECT_EQ(stats.daily.last(), (DailyCompletedStat{kToday, 5}));
    EXPECT_EQ(stats.daily.first().day, kToday.addDays(-6));
    EXPECT_EQ(stats.daily[5], (DailyCompletedStat{kToday.addDays(-1), 1}));

    EXPECT_EQ(stats.heatmap.first().day, QDate(2025, 3, 10)); // a Monday, 52 weeks before this week
    // 52 full weeks are 364 days, plus Monday to Wednesday of this week: 367.
    EXPECT_EQ(stats.heatmap.size(), 367);
    EXPECT_EQ(stats.heatmap.last().day, kToday);

    ASSERT_EQ(stats.completedByDay.value(kToday).size(), 3);
    EXPECT_FALSE(stats.completedByDay.contains(kToday.addDays(-3))); // the vanished task is counted, not listed

    ASSERT_EQ(stats.topProjects.size(), 3);
    EXPECT_EQ(stats.topProjects[0].name, QStringLiteral("Работа"));
    // t1, t3 and the three advances of "rec".
    EXPECT_EQ(stats.topProjects[0].count, 5);
    EXPECT_EQ(stats.topProjects[1].name, QStringLiteral("Входящие"));
    // Completions without a project: t2, t5 and the advance of "vanished". t5 is ten days old, so
    // the seven-day range limits the daily chart but not this ranking.
    EXPECT_EQ(stats.topProjects[1].count, 3);
    EXPECT_FALSE(stats.topProjects[1].projectId);
    // The project of t4 has no row, so a generic name stands in and the completion is kept.
    EXPECT_EQ(stats.topProjects[2].name, QStringLiteral("Проект"));
    ASSERT_EQ(stats.topLabels.size(), 2);
    EXPECT_EQ(stats.topLabels[0].name, QStringLiteral("срочно"));
    // Labels are counted per completion of a task that carries them: t1 and t3 here.
    EXPECT_EQ(stats.topLabels[0].count, 2);
}

TEST(ProductivityStatsTest, ResetInstantCountsFromItself)
{
    ProductivityStatsInput input = fixture();
    input.resetAt = at(kToday, 10);
    const ProductivityStats stats = ProductivityStatsService::calculate(input);
    // t2 at 11, advances at 10 (exactly at the reset) and 12.
    EXPECT_EQ(stats.completedToday, 3);
    EXPECT_EQ(stats.completedThisWeek, 3);
    // Yesterday's t3 lies before the reset, so the streak ends with today.
    EXPECT_EQ(stats.streak, 1);
    // Same as without a reset: overdue tasks are judged by due date alone.
    EXPECT_EQ(stats.overdueCount, 2);
}

TEST(ProductivityStatsTest, EmptyInputAndSmallRanges)
{
    // Ranges below 1 are raised to 1, so the chart has at least today and daily.last() is valid.
    for (const int range : {-3, 0, 1, 30, 90}) {
        SCOPED_TRACE(range);
        ProductivityStatsInput input;
        input.now = kNow;
        input.rangeDays = range;
        const ProductivityStats stats = ProductivityStatsService::calculate(input);
        EXPECT_EQ(stats.daily.size(), std::max(range, 1));
        EXPECT_EQ(stats.daily.last().day, kToday);
        EXPECT_EQ(stats.streak, 0);
        EXPECT_TRUE(stats.topProjects.isEmpty());
        // The heatmap ignores the range: 364 days plus one to seven days of the current week,
        // giving 365 to 371.
        EXPECT_GE(stats.heatmap.size(), 365);
        EXPECT_LE(stats.heatmap.size(), 371);
    }
}

TEST(ProductivityStatsTest, WeekStartsOnTheChosenDay)
{
    struct Case
    {
        QDate day;
        // Numbered as in Qt, 1 for Monday to 7 for Sunday. From Wednesday 11 March with 7 the
        // start is three days back, on the 8th; a day that is itself the first day of the week is
        // its own start.
        int firstDay;
        QDate start;
    };
    const Case cases[] = {
        {QDate(2026, 3, 11), 1, QDate(2026, 3, 9)},  {QDate(2026, 3, 11), 7, QDate(2026, 3, 8)},
        {QDate(2026, 3, 8), 7, QDate(2026, 3, 8)},   {QDate(2026, 3, 8), 1, QDate(2026, 3, 2)},
        {QDate(2026, 3, 9), 1, QDate(2026, 3, 9)},   {QDate(2026, 3, 14), 6, QDate(2026, 3, 14)},
        {QDate(2027, 1, 1), 1, QDate(2026, 12, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString() + " first " + std::to_string(c.firstDay));
        EXPECT_EQ(ProductivityStatsService::weekStart(c.day, c.firstDay), c.start);
    }
}

// The streak has to step by calendar date, not by 24 hours. From 00:30 on 30 March, 24 hours back
// in Berlin is 23:30 on the 28th, which would skip the 29th. The "nothing today" case shows that a
// run ending yesterday gives 0.
TEST(ProductivityStatsTest, StreakRunsAcrossMonthEndsAndDaylightSaving)
{
    struct Case
    {
        const char* name;
        QDateTime now;
        QList<QDateTime> completions;
        int streak;
    };
    const Case cases[] = {
        {"month end", at(QDate(2026, 3, 1), 8),
         {at(QDate(2026, 3, 1), 7), at(QDate(2026, 2, 28), 22), at(QDate(2026, 2, 27), 1)}, 3},
        // 29 March 2026 is 23 hours long in Berlin.
        {"spring change", at(QDate(2026, 3, 30), 0, 30),
         {at(QDate(2026, 3, 30), 0, 10), at(QDate(2026, 3, 29), 3, 30), at(QDate(2026, 3, 28), 23)}, 3},
        {"autumn change", at(QDate(2026, 10, 26), 9),
         {at(QDate(2026, 10, 26), 8), at(QDate(2026, 10, 25), 2, 30), at(QDate(2026, 10, 24), 12)}, 3},
        {"nothing today", at(QDate(2026, 3, 11), 9), {at(QDate(2026, 3, 10), 8), at(QDate(2026, 3, 9), 8)}, 0},
        {"yesterday and today", at(QDate(2026, 3, 11), 9), {at(QDate(2026, 3, 11), 8), at(QDate(2026, 3, 10), 8)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductivityStatsInput input;
        input.now = c.now;
        int n = 0;
        for (const QDateTime& done : c.completions)
            input.tasks << task(QStringLiteral("t%1").arg(++n), done);
        EXPECT_EQ(ProductivityStatsService::calculateStreak(input), c.streak);
        // Each completion in a case falls on its own date, so the number of listed days must equal
        // the number of completions. A time assigned to a neighbouring day would merge two of
        // them.
        EXPECT_EQ(ProductivityStatsService::calculate(input).completedByDay.size(), c.completions.size());
    }
}

TEST(ProductivityStatsTest, OnlyTheTopFiveProjectsAreKept)
{
    ProductivityStatsInput input;
    input.now = kNow;
    for (int p = 0; p < 6; ++p) {
        ProjectEntry project;
        project.id = QStringLiteral("p%1").arg(p);
        project.name = QStringLiteral("Проект %1").arg(p);
        input.projects << project;
        // Project p gets p + 1 tasks, so the counts run from 1 to 6 without ties. The five kept
        // are 6 down to 2, and p0 with its single task drops out.
        for (int i = 0; i <= p; ++i)
            input.tasks << task(QStringLiteral("p%1-%2").arg(p).arg(i), at(kToday, 9), project.id);
    }
    const ProductivityStats stats = ProductivityStatsService::calculate(input);
    ASSERT_EQ(stats.topProjects.size(), 5);
    EXPECT_EQ(stats.topProjects.first().count, 6);
    EXPECT_EQ(stats.topProjects.last().count, 2);
}

// A null taskId or userId leaves that field unset, which is not the same as setting an empty text.
ActivityLogEntry logEntry(const char* type, const char* taskId, const char* userId, const QDateTime& createdAt)
{
    ActivityLogEntry entry;
    entry.type = QString::fromUtf8(type);
    if (taskId)
        entry.taskId = QString::fromUtf8(taskId);
    if (userId)
        entry.userId = QString::fromUtf8(userId);
    entry.createdAt = createdAt;
    return entry;
}

// A task's latest log entry decides whose completion it is. A task without any entry, and an
// advance without a user, still count for the signed-in user.
TEST(ProductivityStatsTest, OnlyTheSignedInUsersOwnCompletionsCount)
{
    ProductivityStatsInput input;
    input.now = kNow;
    input.tasks = {task(QStringLiteral("mine"), at(kToday, 9), QStringLiteral("shared")),
                   task(QStringLiteral("theirs"), at(kToday, 10), QStringLiteral("shared")),
                   task(QStringLiteral("reopened"), at(kToday, 11), QStringLiteral("shared")),
                   task(QStringLiteral("unlogged"), at(kToday, 12))};
    const QList<ActivityLogEntry> entries{
        logEntry("task_completed", "mine", "me", at(kToday, 9)),
        logEntry("task_completed", "theirs", "anna", at(kToday, 10)),
        // Finished by Anna once, then by me again: the latest decides.
        logEntry("task_completed", "reopened", "anna", at(kToday, 8)),
        logEntry("task_completed", "reopened", "me", at(kToday, 11)),
        logEntry("recurring_task_advanced", "rec", "me", at(kToday, 13)),
        logEntry("recurring_task_advanced", "rec", "anna", at(kToday, 14)),
        logEntry("recurring_task_advanced", "old", nullptr, at(kToday, 6)),
    };
    // addLoggedCompletions changes the input it is given, so each half of the test works on its
    // own copy.
    ProductivityStatsInput signedIn = input;
    addLoggedCompletions(signedIn, entries, QStringLiteral("me"));
    EXPECT_EQ(ProductivityStatsService::calculate(signedIn).completedToday, 5); // mine, reopened, unlogged, 2 advances
    EXPECT_TRUE(signedIn.completedByOthers.contains(QStringLiteral("theirs")));

    ProductivityStatsInput signedOut = input;
    addLoggedCompletions(signedOut, entries, std::nullopt);
    // With nobody signed in nothing is left out: four tasks and three advances.
    EXPECT_EQ(ProductivityStatsService::calculate(signedOut).completedToday, 7);
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// The overdue list holds open tasks due before today, earliest first, tasks due at
// the same time in their input order, whole rows as given.
TEST(ProductivityStatsTest, OverdueTasksInDueOrderWithTiesInInputOrder)
{
    ProductivityStatsInput input;
    input.now = kNow;
    // The three ties stand apart, with other tasks between them, so a sort that does not keep
    // equal elements in order could swap them.
    input.tasks = {dueTask("late", at(kToday.addDays(-1), 9)),       dueTask("tie-a", at(kToday.addDays(-3), 8)),
                   dueTask("today", at(kToday, 8)),                   dueTask("first", at(kToday.addDays(-40), 23)),
                   dueTask("tie-b", at(kToday.addDays(-3), 8)),       task("done", at(kToday.addDays(-5), 10)),
                   dueTask("tie-c", at(kToday.addDays(-3), 8))};
    // Gives the row that should come first a field besides id, title and due date, so the
    // whole-row comparison at the end would notice a lost note.
    input.tasks[3].note = QStringLiteral("заметка");
    input.tasks[5].dueDate = at(kToday.addDays(-6), 10); // completed: not overdue
    const ProductivityStats stats = ProductivityStatsService::calculate(input);
    QStringList ids;
    for (const TaskEntry& overdue : stats.overdueTasks)
        ids << overdue.id;
    // "today" was due at 8:00 and now is 15:00, yet it is absent: overdue starts with the day
    // before today.
    EXPECT_EQ(ids, (QStringList{"first", "tie-a", "tie-b", "tie-c", "late"}));
    EXPECT_EQ(stats.overdueCount, 5);
    EXPECT_EQ(stats.overdueTasks.first(), input.tasks[3]);
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// Each day lists a task once, at its latest completion that day, latest first; the
// counts take every completion.
TEST(ProductivityStatsTest, EachDayListsATaskOnceAtItsLatestCompletion)
{
    ProductivityStatsInput input;
    input.now = kNow;
    input.rangeDays = 7;
    input.tasks = {task("r", std::nullopt), task("a", at(kToday, 10))};
    // Today's advances come as 9, 11, 8, so the latest is neither first nor last, and yesterday's
    // stands between them. Folding must therefore compare times and keep the days separate.
    input.recurring = {{at(kToday, 9), QStringLiteral("r"), std::nullopt},
                       {at(kToday, 11), QStringLiteral("r"), std::nullopt},
                       {at(kToday.addDays(-1), 10), QStringLiteral("r"), std::nullopt},
                       {at(kToday, 8), QStringLiteral("r"), std::nullopt}};
    const ProductivityStats stats = ProductivityStatsService::calculate(input);
    // Renders each entry as id@hour, so one comparison covers order, folding and the time that was
    // kept.
    const auto listed = [&](const QDate& day) {
        QStringList shown;
        for (const CompletedTaskRef& ref : stats.completedByDay.value(day))
            shown << ref.task().id + QLatin1Char('@') + ref.completedAt.time().toString(QStringLiteral("HH"));
        return shown;
    };
    EXPECT_EQ(listed(kToday), (QStringList{"r@11", "a@10"}));
    EXPECT_EQ(listed(kToday.addDays(-1)), (QStringList{"r@10"}));
    // The advances at 8, 9 and 11 plus "a" at 10; folding affects only the list.
    EXPECT_EQ(stats.completedToday, 4);
}

// A day whose completions are all of tasks no longer shown counts in the numbers,
// the chart and the streak, yet lists no task. An advance whose id is its own copy
// of a shown task's id counts under that task's project.
TEST(ProductivityStatsTest, DaysOfHiddenTasksCountButListNothing)
{
    ProductivityStatsInput input;
    input.now = kNow;
    input.rangeDays = 3;
    input.tasks = {task("a", at(kToday, 10)), task("r", std::nullopt, QStringLiteral("work"))};
    // The advances carry no project of their own. Those of "r" take "work" from the task row,
    // while "vanished" has no row to take one from and counts as having no project.
    input.recurring = {{at(kToday.addDays(-1), 10), QStringLiteral("vanished"), std::nullopt},
                       {at(kToday, 9), QString::fromUtf8("r"), std::nullopt},
                       {at(kToday, 12), QString::fromUtf8("r"), std::nullopt}};
    const ProductivityStats stats = ProductivityStatsService::calculate(input);
    EXPECT_FALSE(stats.completedByDay.contains(kToday.addDays(-1)));
    EXPECT_EQ(idsOf(stats.completedByDay.value(kToday)), (QStringList{"r", "a"}));
    ASSERT_EQ(stats.daily.size(), 3);
    EXPECT_EQ(stats.daily[0].count, 0);
    EXPECT_EQ(stats.daily[1].count, 1);
    EXPECT_EQ(stats.daily[2].count, 3);
    EXPECT_EQ(stats.completedToday, 3);
    // Yesterday holds only the advance of "vanished", and that is enough to carry the streak past
    // today.
    EXPECT_EQ(stats.streak, 2);
    ASSERT_EQ(stats.topProjects.size(), 2);
    EXPECT_EQ(stats.topProjects[0].projectId, std::nullopt);
    // "a" and the advance of "vanished". The other group also has 2, and the test expects the
    // group without a project first.
    EXPECT_EQ(stats.topProjects[0].count, 2);
    EXPECT_EQ(stats.topProjects[1].projectId, std::optional<QString>(QStringLiteral("work")));
    EXPECT_EQ(stats.topProjects[1].count, 2);
}

// The rows read from storage share one text per id and per label name (a task's
// advances, the names of many tasks); a list read apart holds a copy each. Looked up
// by address or by text, the statistics are the same, shown or gone tasks alike.
TEST(ProductivityStatsTest, SharedTextsCountAsTheirOwnCopiesDo)
{
    // Copying a QString shares its buffer, so wherever these four variables are used below, the
    // input holds the same text at the same address.
    const QString shownId = QStringLiteral("shown");
    const QString goneId = QStringLiteral("gone");
    const QString home = QStringLiteral("дом");
    const QString work = QStringLiteral("работа");
    ProductivityStatsInput shared;
    shared.now = kNow;
    shared.rangeDays = 3;
    shared.tasks = {task(shownId, std::nullopt, QStringLiteral("p1")), task(QStringLiteral("done"), at(kToday, 8)),
                    task(QStringLiteral("other"), std::nullopt, QStringLiteral("p2"))};
    shared.labelNames.insert(shownId, {home, work});
    shared.labelNames.insert(QStringLiteral("done"), {home});
    shared.labelNames.insert(goneId, {work});
    for (int hour = 6; hour < 12; ++hour) {
        shared.recurring.append({at(kToday, hour), shownId, std::nullopt});
        shared.recurring.append({at(kToday.addDays(-1), hour), goneId, std::nullopt});
    }
    shared.recurring.append({at(kToday, 13), QStringLiteral("other"), std::nullopt});
    // An advance with no task at all: it adds to the day's count and to project p2, but there is
    // nothing to list for it.
    shared.recurring.append({at(kToday, 14), std::nullopt, QStringLiteral("p2")});

    ProductivityStatsInput copies = shared;
    // Map keys cannot be changed in place, so the label map is emptied and rebuilt from the
    // original with copied keys and names.
    copies.labelNames.clear();
    for (auto names = shared.labelNames.cbegin(); names != shared.labelNames.cend(); ++names) {
        QStringList own;
        for (const QString& name : names.value())
            own << test::freshCopy(name);
        copies.labelNames.insert(test::freshCopy(names.key()), own);
    }
    // Iterating by non-const reference detaches this list from the one in shared, which keeps its
    // shared texts. The task rows are not touched, so a copied id has to find its task by text.
    for (RecurringCompletion& advance : copies.recurring) {
        if (advance.taskId)
            advance.taskId = test::freshCopy(*advance.taskId);
    }

    const ProductivityStats stats = ProductivityStatsService::calculate(shared);
    EXPECT_EQ(ProductivityStatsService::calculate(copies), stats);
    EXPECT_EQ(stats.completedToday, 9); // six advances, "done", "other" and the one without a task
    // Ordered by latest completion: 13, 11 and 8. The advance at 14 has no task and is missing
    // here.
    EXPECT_EQ(idsOf(stats.completedByDay.value(kToday)), (QStringList{"other", "shown", "done"}));
    EXPECT_FALSE(stats.completedByDay.contains(kToday.addDays(-1)));
    ASSERT_EQ(stats.topLabels.size(), 2);
    // "gone" has no task row, yet its entry in labelNames still counts for each of its advances.
    EXPECT_EQ(stats.topLabels[0], (LabelCompletedStat{work, 12})); // six of "shown", six of "gone"
    // Six advances of "shown" and one completion of "done".
    EXPECT_EQ(stats.topLabels[1], (LabelCompletedStat{home, 7}));
    ASSERT_EQ(stats.topProjects.size(), 3);
    EXPECT_EQ(stats.topProjects[0].projectId, std::nullopt); // "done" and the advances of "gone"
    EXPECT_EQ(stats.topProjects[0].count, 7);
    EXPECT_EQ(stats.topProjects[1].projectId, std::optional<QString>(QStringLiteral("p1")));
    // The advances of "shown" name no project and take p1 from its task row. The last group, p2,
    // has 2: "other" and the advance without a task.
    EXPECT_EQ(stats.topProjects[1].count, 6);
}

} // namespace
} // namespace korvane
