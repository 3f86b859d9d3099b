/*
 * Checks the figures of a project's dashboard, first as a pure count over lists and then as a live
 * value that follows the database. ProjectDashboardStats::fromEntries does the counting, and the
 * last test uses it as the reference for what the provider shows. Watches are opened once and read
 * again after each write, so the tests also prove that the figures update. For a large project the
 * count is spread over turns of the event loop, which that test runs by hand.
 */
#include "features/projects/application/project_providers.h"
#include "features/projects/domain/project_dashboard_stats.h"
#include "features/projects/projects_fixture.h"
#include "features/tasks/application/task_detail_providers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ProjectDashboardStats, PercentRoundsHalvesAwayFromZero)
{
    struct Case
    {
        int completed;
        int open;
        int percent;
    };
    // No tasks at all gives 0 and no division by zero. The halves are 1 of 8, which is 12.5 and
    // becomes 13, and 1 of 200, which is 0.5 and becomes 1; 1 of 400 is 0.25 and becomes 0.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 2, 33}, Case{2, 1, 67}, Case{1, 7, 13}, Case{3, 0, 100},
                          Case{1, 199, 1}, Case{1, 399, 0}}) {
        ProjectDashboardStats stats;
        stats.completedCount = c.completed;
        stats.openCount = c.open;
        EXPECT_EQ(stats.completionPercent(), c.percent) << c.completed << " of " << c.completed + c.open;
    }
}

TEST(ProjectDashboardStats, CountsOnlyTheProjectsLiveTasks)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(15, 0));
    // The edit runs after the defaults are set, so a case can move its task to another project.
    const auto task = [](const QString& id, std::function<void(TaskEntry&)> edit) {
        TaskEntry entry;
        entry.id = id;
        entry.projectId = QStringLiteral("p");
        edit(entry);
        return entry;
    };
    SectionEntry kitchen;
    kitchen.id = QStringLiteral("s1");
    kitchen.projectId = QStringLiteral("p");
    kitchen.name = QStringLiteral("Кухня");
    SectionEntry bath = kitchen;
    bath.id = QStringLiteral("s2");
    bath.name = QStringLiteral("Ванная");
    // A section of another project is passed in as well, and must not appear among the results.
    SectionEntry foreign = kitchen;
    foreign.id = QStringLiteral("s3");
    foreign.projectId = QStringLiteral("other");

    // At 15:00 the task due at 9:00 today counts as due today and not as overdue, so only
    // yesterday's is overdue. The one at the next midnight already belongs to tomorrow and is in
    // neither figure.
    const QList<TaskEntry> tasks{
        task("earlier today", [&](TaskEntry& t) { t.dueDate = QDateTime(now.date(), QTime(9, 0)); t.sectionId = QStringLiteral("s1"); }),
        task("yesterday late", [&](TaskEntry& t) { t.dueDate = QDateTime(now.date().addDays(-1), QTime(23, 0)); }),
        task("next midnight", [&](TaskEntry& t) { t.dueDate = QDateTime(now.date().addDays(1), QTime(0, 0)); t.sectionId = QStringLiteral("gone"); }),
        task("undated", [&](TaskEntry&) {}),
        task("done in section", [&](TaskEntry& t) { t.isCompleted = true; t.sectionId = QStringLiteral("s1"); }),
        task("deleted", [&](TaskEntry& t) { t.deletedAt = now; }),
        task("elsewhere", [&](TaskEntry& t) { t.projectId = QStringLiteral("other"); }),
    };
    const ProjectDashboardStats stats =
        ProjectDashboardStats::fromEntries(QStringLiteral("p"), tasks, {kitchen, bath, foreign}, now);
    EXPECT_EQ(stats.openCount, 4);
    EXPECT_EQ(stats.completedCount, 1);
    EXPECT_EQ(stats.overdueCount, 1);
    EXPECT_EQ(stats.dueTodayCount, 1);
    EXPECT_EQ(stats.noDateCount, 1);
    // These are the open tasks without a known section: yesterday's, the undated one and the one
    // whose section id "gone" matches nothing.
    EXPECT_EQ(stats.unsectionedCount, 3);
    // Section figures count open tasks only, so the completed one in "Кухня" is left out. A
    // section without tasks is still listed, with 0.
    EXPECT_EQ(stats.sections, (QList<ProjectDashboardSectionStats>{{QStringLiteral("Кухня"), 1},
                                                                  {QStringLiteral("Ванная"), 0}}));
    // One completed of five live tasks; the deleted and the foreign one are in neither number.
    EXPECT_EQ(stats.completionPercent(), 20);
}

class ProjectDashboardProviderTest : public test::ProjectsFixture
{
};

TEST_F(ProjectDashboardProviderTest, FollowsTaskAndSectionChanges)
{
    addProject(QStringLiteral("p"), QStringLiteral("Ремонт"));
    // The watch starts while the project is empty, so the later figures can come only from
    // following the writes.
    const auto stats = projectDashboardStatsProvider.watch(scope(), QStringLiteral("p"));
    EXPECT_EQ(valueOf(stats).openCount, 0);
    addTask(QStringLiteral("a"), [](TasksCompanion& t) { t.projectId = QStringLiteral("p"); });
    addTask(QStringLiteral("b"), [](TasksCompanion& t) {
        t.projectId = QStringLiteral("p");
        t.isCompleted = true;
    });
    EXPECT_EQ(valueOf(stats).openCount, 1);
    EXPECT_EQ(valueOf(stats).completedCount, 1);
    addSection(QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("Кухня"));
    EXPECT_EQ(valueOf(stats).sections.size(), 1);
}

// A project too big to count in one turn: its first count is made on the turns after
// its list arrives, and a write arriving meanwhile is in the figures it shows.
TEST_F(ProjectDashboardProviderTest, CountsABigProjectAfterTheTurnItsListArrivesWithoutLosingAWriteMeanwhile)
{
    addProject(QStringLiteral("p"), QStringLiteral("Ремонт"));
    addSection(QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("Кухня"));
    constexpr int kTasks = 9000;
    // One transaction around all the inserts spares a separate commit for each of the 9000 tasks.
    db().transaction([&] {
        for (int i = 0; i < kTasks; ++i) {
            addTask(QStringLiteral("t%1").arg(i), [i](TasksCompanion& t) {
                t.projectId = QStringLiteral("p");
                t.sortOrder = i;
                if (i % 3 == 0)
                    t.sectionId = QStringLiteral("s");
                // Every fourth task starts completed, 2250 in all. Task t1 starts open, since 1 %
                // 4 is 1, which matters when it is completed later.
                t.isCompleted = i % 4 == 0;
            });
        }
    });
    const auto tasks = projectTasksProvider.watch(scope(), QStringLiteral("p"));
    const auto stats = projectDashboardStatsProvider.watch(scope(), QStringLiteral("p"));
    std::optional<bool> countedOnArrival;
    // Runs on each change of the task list but records only the first time it has data: whether
    // the figures were ready in that same turn.
    QObject::connect(tasks.get(), &LiveValueBase::changed, stats.get(), [&] {
        if (!countedOnArrival && tasks->value().hasData())
            countedOnArrival = stats->value().hasData();
    });
    // One deadline serves both waiting loops, so a count that never arrives fails the test and
    // does not hang it.
    const QDeadlineTimer bound(20'000);
    while (!countedOnArrival && !bound.hasExpired())
        QCoreApplication::processEvents();
    // Tells a list that never arrived apart from one that arrived with its figures already
    // counted.
    ASSERT_TRUE(countedOnArrival.has_value());
    EXPECT_FALSE(*countedOnArrival);
    // The writes below test something only if the count is still unfinished at this point.
    ASSERT_FALSE(stats->value().hasData());
    // Before the count has gone through the list: a task completed, one added.
    TasksCompanion complete;
    complete.isCompleted = true;
    db().update(db().tasks(), complete, QStringLiteral("id = ?1"), {QStringLiteral("t1")});
    // This makes 9001 tasks. The loop below waits for that size as well as for the figures,
    // because figures alone could belong to the list before this write.
    addTask(QStringLiteral("new"), [](TasksCompanion& t) {
        t.projectId = QStringLiteral("p");
        t.sectionId = QStringLiteral("s");
    });
    // The count goes over the list a stretch a turn: it is waited for, not a fixed number of turns.
    while (!bound.hasExpired() && (!stats->value().hasData() || tasks->value().value().size() != kTasks + 1))
        QCoreApplication::processEvents();
    const ProjectDashboardStats shown = valueOf(stats);
    // Counting the final list in one go gives the reference, so a task skipped or counted twice
    // between turns would show as a difference.
    EXPECT_EQ(shown, ProjectDashboardStats::fromEntries(QStringLiteral("p"), valueOf(tasks),
                                                        valueOf(sectionsForProjectProvider.watch(scope(), QStringLiteral("p"))),
                                                        QDateTime::currentDateTime()));
    EXPECT_EQ(shown.openCount + shown.completedCount, kTasks + 1);
    // 9000 / 4 gives 2250 completed at the start, plus t1 makes 2251; the added task is open.
    EXPECT_EQ(shown.completedCount, kTasks / 4 + 1);
}

} // namespace
} // namespace korvane
