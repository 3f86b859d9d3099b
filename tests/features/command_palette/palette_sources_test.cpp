/*
 * Runs CommandPaletteSources against a real provider scope and database and reads what it gathers
 * through snapshot(). Tests write tasks, log entries or a selection, let the providers settle,
 * then compare the snapshot. Where settle() stands matters: a check placed before it demands an
 * immediate result, one placed after it allows for work that finishes later.
 */
#include "features/activity/application/activity_log_repository.h"
#include "features/activity/application/activity_log_repository_provider.h"
#include "features/command_palette/application/recent_tasks.h"
#include "features/command_palette/presentation/command_palette_sources.h"
#include "features/tasks/application/indexed_task_list.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_detail_providers.h"
#include "support/provider_fixture.h"

namespace korvane {
namespace {

class PaletteSourcesTest : public test::ProviderFixture
{
protected:
    // Logs an entry for the task, the way it becomes recent. Type and payload are the same each
    // time, because the test depends on the task id and the order of entries.
    void touch(const QString& taskId)
    {
        scope().read(activityLogRepositoryProvider)->log(ActivityPayload(), ActivityEntryType::TaskCreated, taskId);
    }
};

TEST_F(PaletteSourcesTest, RecentTasksFollowTheLogAndSkipDeletedOnesWithoutATopUp)
{
    // One task more than the twelve recent ones kept, so there is a candidate that could wrongly
    // move up.
    for (int i = 0; i < 13; ++i)
        addTask(QStringLiteral("t%1").arg(i));
    // Oldest first: t12 … t0 is the newest-first order, t0 touched often.
    for (int i = 12; i >= 0; --i) {
        // Writes t12, t0, t11, t0 and so on down to t1, t0, t0, t0. Read from the newest entry
        // with repeats removed, this gives t0, t1, t2 up to t12, of which t0 to t11 are kept.
        touch(QStringLiteral("t%1").arg(i));
        touch(QStringLiteral("t0"));
    }
    CommandPaletteSources sources(scope(), [] { return std::nullopt; });
    settle();
    QStringList recent;
    for (const TaskEntry& task : sources.snapshot().recentTasks)
        recent.append(task.id);
    QStringList expected;
    for (int i = 0; i < 12; ++i)
        expected.append(QStringLiteral("t%1").arg(i));
    EXPECT_EQ(recent, expected);

    // A deleted task leaves a gap: the thirteenth does not move up.
    db().taskDao().deleteTask(QStringLiteral("t3"));
    settle();
    recent.clear();
    for (const TaskEntry& task : sources.snapshot().recentTasks)
        recent.append(task.id);
    // Eleven remain. The log still names t3, so it uses up one of the twelve places, and t12 stays
    // outside.
    expected.removeAll(QStringLiteral("t3"));
    EXPECT_EQ(recent, expected);
}

TEST_F(PaletteSourcesTest, FollowsTheSelectionAndTheSearchOfTheQuery)
{
    addTask(QStringLiteral("a"), [](TasksCompanion& t) { t.title = QStringLiteral("Купить хлеб"); });
    addTask(QStringLiteral("b"), [](TasksCompanion& t) {
        t.title = QStringLiteral("Купить молоко");
        // Matches the query by its title but is completed, so it must be missing from the result.
        t.isCompleted = true;
    });
    CommandPaletteSources sources(scope(), [] { return QStringLiteral("u1"); });
    int changes = 0;
    QObject::connect(&sources, &CommandPaletteSources::changed, [&] { ++changes; });
    settle();
    // No settle() follows, so the new selection has to be in the snapshot as soon as toggle
    // returns.
    scope().read(selectedTaskIdsProvider)->toggle(QStringLiteral("a"));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(sources.snapshot().selectedIds, QStringList({QStringLiteral("a")}));
    EXPECT_EQ(sources.snapshot().currentUserId, QStringLiteral("u1"));

    sources.setQuery(QStringLiteral("купить"));
    settle();
    const QList<TaskEntry> found = sources.snapshot().searchTasks;
    ASSERT_EQ(found.size(), 1); // open tasks only
    EXPECT_EQ(found.first().id, QStringLiteral("a"));
    // Clearing the query must empty the results at once, or old hits would stay on screen under an
    // empty field.
    sources.setQuery(QString());
    EXPECT_TRUE(sources.snapshot().searchTasks.isEmpty());
}

// A query that finds thousands of tasks shows the first of them on the keystroke, while
// the rest are still looked for, and the same ones once all are found.
TEST_F(PaletteSourcesTest, ManyFoundTasksShowTheFirstOfThemOnTheKeystroke)
{
    // More candidates than one batch tests, so the search cannot finish within setQuery and has to
    // continue afterwards.
    const int tasks = int(IndexedTaskList::kCandidatesTestedAtOnce) + 200;
    QStringList first;
    // One transaction for all inserts, which saves a commit and a change notice for each of the
    // many tasks.
    db().transaction([&] {
        for (int i = 0; i < tasks; ++i) {
            const QString id = QStringLiteral("t%1").arg(i, 5, 10, QLatin1Char('0'));
            // Even numbers are completed below, so the open tasks are t00001, t00003, t00005 and
            // so on. The expected rows are the first kPaletteTaskRows of these.
            if (first.size() < kPaletteTaskRows && i % 2 == 1)
                first << id;
            addTask(id, [i](TasksCompanion& t) {
                t.title = QStringLiteral("Купить %1").arg(i);
                // Fixes the order of the tasks, which makes "the first of them" well defined.
                t.sortOrder = i;
                t.isCompleted = i % 2 == 0;
            });
        }
    });
    CommandPaletteSources sources(scope(), [] { return std::nullopt; });
    // Lets the tasks load before the query is typed, so the next check measures the search alone.
    settle();
    sources.setQuery(QStringLiteral("купить"));
    const auto ids = [&] {
        QStringList found;
        for (const TaskEntry& task : sources.snapshot().searchTasks)
            found << task.id;
        return found;
    };
    // Checked without settling: the first rows must be there when setQuery returns.
    EXPECT_EQ(ids(), first);
    settle();
    // The rest of the search may add nothing ahead of these rows, so the list does not jump under
    // the user.
    EXPECT_EQ(ids(), first);
}

} // namespace
} // namespace korvane
