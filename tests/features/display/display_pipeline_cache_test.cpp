#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline.h"
#include "features/display/domain/display_pipeline_cache.h"
#include "support/qt_printers.h"
#include "support/test_values.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

using namespace korvane;

namespace {

using test::freshCopy;

const QDate kCacheToday(2026, 3, 11);

// --- A plain reference: filter, std::stable_sort, group by maps -------------------

QList<TaskEntry> referenceSort(QList<TaskEntry> tasks, const DisplayOptions& options)
{
    const auto by = [&tasks](auto less) { std::stable_sort(tasks.begin(), tasks.end(), less); };
    switch (options.sortBy) {
    case DisplaySortBy::Manual:
        by([](const TaskEntry& a, const TaskEntry& b) { return a.sortOrder < b.sortOrder; });
        break;
    case DisplaySortBy::Smart:
        // Not a strict weak order; its one sort is the merge sort of applyDisplaySort.
        return applyDisplaySort(tasks, options, kCacheToday);
    case DisplaySortBy::Name:
        by([](const TaskEntry& a, const TaskEntry& b) { return a.title.toLower() < b.title.toLower(); });
        break;
    case DisplaySortBy::DueDate:
        by([](const TaskEntry& a, const TaskEntry& b) {
            if (a.dueDate.has_value() != b.dueDate.has_value())
                return a.dueDate.has_value();
            return a.dueDate && *a.dueDate < *b.dueDate;
        });
        break;
    case DisplaySortBy::Priority:
        by([](const TaskEntry& a, const TaskEntry& b) { return a.priority < b.priority; });
        break;
    case DisplaySortBy::CreatedAt:
        by([](const TaskEntry& a, const TaskEntry& b) { return a.createdAt > b.createdAt; });
        break;
    }
    return tasks;
}

QList<GroupedTasks> referenceGroups(const QList<TaskEntry>& sorted, const DisplayOptions& options,
                                    const TaskLabelNames& labels, const ProjectNaming& naming, bool board)
{
    const DisplayGroupBy groupBy = board && options.groupBy == DisplayGroupBy::None ? DisplayGroupBy::DueDate : options.groupBy;
    QList<GroupedTasks> groups;
    switch (groupBy) {
    case DisplayGroupBy::None:
        return {GroupedTasks{QString(), sorted}};
    case DisplayGroupBy::Label: {
        std::map<std::pair<QString, QString>, QList<TaskEntry>> byName; // (lower-cased, exact)
        QList<TaskEntry> unlabelled;
        for (const TaskEntry& task : sorted) {
            const QStringList names = labels.value(task.id);
            if (names.isEmpty())
                unlabelled << task;
            for (const QString& name : names)
                byName[{name.toLower(), name}] << task;
        }
        for (const auto& [key, tasks] : byName)
            groups << GroupedTasks{key.second, tasks};
        if (!unlabelled.isEmpty())
            groups << GroupedTasks{QStringLiteral("Без метки"), unlabelled};
        return groups;
    }
    case DisplayGroupBy::Priority: {
        std::map<QString, QList<TaskEntry>> byKey;
        for (const TaskEntry& task : sorted)
            byKey[QStringLiteral("P%1").arg(task.priority)] << task;
        for (const auto& [key, tasks] : byKey)
            groups << GroupedTasks{key, tasks};
        return groups;
    }
    case DisplayGroupBy::Project:
        for (const TaskEntry& task : sorted) {
            const QString title = naming(task.projectId);
            auto group = std::find_if(groups.begin(), groups.end(), [&](const GroupedTasks& g) { return g.title == title; });
            if (group == groups.end())
                groups << GroupedTasks{title, {task}};
            else
                group->tasks << task;
        }
        return groups;
    case DisplayGroupBy::DueDate:
        break;
    }
    // The day titles are the grouping's own words; the plain order by day is checked here.
    DisplayOptions byDue = options;
    byDue.groupBy = DisplayGroupBy::DueDate;
    return applyDisplayGroup(sorted, byDue, labels, naming, kCacheToday);
}

QList<GroupedTasks> reference(const QList<TaskEntry>& tasks, const DisplayOptions& options, const TaskLabelNames& labels,
                              const ProjectNaming& naming, bool board)
{
    QList<TaskEntry> shown;
    for (const TaskEntry& task : tasks) {
        if (options.showCompleted || !task.isCompleted)
            shown << task;
    }
    return referenceGroups(referenceSort(applyDisplayFilters(shown, options, labels, kCacheToday), options), options, labels,
                           naming, board);
}

// --- Random lists that change a little from run to run, as a screen's do ------------

// Short titles equal after lower-casing, and many that share a long beginning and
// differ past it in case, script or a zero unit, so that a run meets enough new
// titles to split them deep.
const QStringList kTitles = [] {
    QStringList titles{"",          "Альфа",  "альфа",      "АЛЬФА",        "alpha",           "Alpha",
                       "ёж",        "Ёж",     "еж",         "İz",           "iz",              "Задача номер 1",
                       "задача номер 10", "Задача номер 1 и ещё", "Ѐлка", "ѐлка", "Zeta", "бета"};
    const QStringList endings{"", "ЁЖ", "ёж", "Ω", QString(QChar(0)), "x"};
    for (int i = 0; i < 12; ++i) {
        for (const QString& ending : endings)
            titles << QStringLiteral("Позвонить Ивану Петровичу %1").arg(i) + ending;
    }
    return titles;
}();
const QStringList kLabelNames{"дом", "Дом", "работа", "Work", "work", "срочно"};

// A new text each time, as a row read again from storage has.

TaskEntry randomTask(QRandomGenerator& random, int id)
{
    TaskEntry task;
    task.id = QStringLiteral("t%1").arg(id);
    task.title = freshCopy(kTitles.at(random.bounded(kTitles.size())));
    task.priority = 1 + random.bounded(4);
    task.sortOrder = random.bounded(6) - 2;
    task.isCompleted = random.bounded(4) == 0;
    task.createdAt = QDateTime(kCacheToday.addDays(-random.bounded(4)), QTime(random.bounded(3), 0));
    if (random.bounded(3) != 0)
        task.dueDate = QDateTime(kCacheToday.addDays(random.bounded(-3, 5)), QTime(random.bounded(2) * 9, 0));
    if (random.bounded(5) == 0)
        task.deadline = QDateTime(kCacheToday.addDays(random.bounded(-2, 3)), QTime(0, 0));
    if (random.bounded(4) != 0)
        task.projectId = QStringLiteral("p%1").arg(random.bounded(3));
    return task;
}

QStringList randomLabels(QRandomGenerator& random)
{
    QStringList names;
    for (int n = random.bounded(4); n > 0; --n)
        names << kLabelNames.at(random.bounded(kLabelNames.size()));
    return names;
}

struct Snapshot
{
    QList<TaskEntry> tasks;
    TaskLabelNames labels;
};

// The next list of a screen: most tasks as they were (their text shared with the
// last list), some renamed, some added or gone, some with other labels.
Snapshot nextSnapshot(const Snapshot& last, QRandomGenerator& random, int& nextId)
{
    Snapshot next = last;
    for (TaskEntry& task : next.tasks) {
        if (random.bounded(8) == 0)
            task.title = freshCopy(kTitles.at(random.bounded(kTitles.size())));
    }
    for (int n = random.bounded(4); n > 0 && !next.tasks.isEmpty(); --n)
        next.tasks.removeAt(random.bounded(next.tasks.size()));
    for (int n = random.bounded(4); n > 0; --n) {
        next.tasks.insert(random.bounded(next.tasks.size() + 1), randomTask(random, nextId));
        ++nextId;
    }
    if (random.bounded(2) == 0) {
        for (const TaskEntry& task : next.tasks) {
            if (random.bounded(6) == 0)
                next.labels.insert(task.id, randomLabels(random));
        }
    }
    return next;
}

// A first list of `count` tasks, two in three with labels; ids go on from `nextId`.
Snapshot firstSnapshot(QRandomGenerator& random, int count, int& nextId)
{
    Snapshot snapshot;
    for (const int end = nextId + count; nextId < end; ++nextId) {
        snapshot.tasks << randomTask(random, nextId);
        if (random.bounded(3) != 0)
            snapshot.labels.insert(snapshot.tasks.last().id, randomLabels(random));
    }
    return snapshot;
}

QList<DisplayOptions> everyCombination()
{
    const QList<DisplayOptions> filters{
        DisplayOptions(),
        DisplayOptions().copyWith([](DisplayOptions& o) { o.priorityFilter = DisplayPriorityFilter::P3; }),
        DisplayOptions().copyWith([](DisplayOptions& o) { o.labelFilter = QStringLiteral("дом"); }),
    };
    QList<DisplayOptions> all;
    for (const DisplayOptions& filter : filters) {
        for (const DisplaySortBy sort : {DisplaySortBy::Manual, DisplaySortBy::Smart, DisplaySortBy::Name,
                                         DisplaySortBy::DueDate, DisplaySortBy::Priority, DisplaySortBy::CreatedAt}) {
            for (const DisplayGroupBy group : {DisplayGroupBy::None, DisplayGroupBy::Label, DisplayGroupBy::DueDate,
                                               DisplayGroupBy::Priority, DisplayGroupBy::Project}) {
                for (const bool completed : {false, true}) {
                    DisplayOptions options = filter;
                    options.sortBy = sort;
                    options.groupBy = group;
                    options.showCompleted = completed;
                    all << options;
                }
            }
        }
    }
    return all;
}

const ProjectNaming kNaming = [](const std::optional<QString>& id) {
    // Two projects share a name, so they share a group.
    if (!id)
        return QStringLiteral("Входящие");
    return *id == QStringLiteral("p0") ? QStringLiteral("Проект p0") : QStringLiteral("Работа");
};

// Every sort × grouping × completed choice (and a few filters, and as board
// columns), run after run over a list that changes a little each time, with one
// cache kept throughout as a screen keeps it: the same groups as the plain
// reference, and as the pipeline without a cache.
TEST(DisplayPipelineCache, KeptAcrossRunsGivesThePlainResultForEveryCombination)
{
    QRandomGenerator random(2026);
    int nextId = 0;
    Snapshot snapshot = firstSnapshot(random, 60, nextId);
    DisplayPipelineCache cache;
    const QList<DisplayOptions> combinations = everyCombination();
    for (int round = 0; round < 6; ++round) {
        for (const DisplayOptions& options : combinations) {
            for (const bool board : {false, true}) {
                SCOPED_TRACE(testing::Message() << "round " << round << " sort " << int(options.sortBy) << " group "
                                                << int(options.groupBy) << " completed " << options.showCompleted
                                                << " board " << board << " filters " << options.hasActiveFilters());
                const QList<GroupedTasks> expected = reference(snapshot.tasks, options, snapshot.labels, kNaming, board);
                const std::vector<GroupedPositions> fast = applyDisplayPipelinePositions(
                    snapshot.tasks, options, snapshot.labels, kNaming, kCacheToday, board, &cache);
                ASSERT_EQ(tasksOfGroups(snapshot.tasks, fast), expected);
                ASSERT_EQ(applyDisplayPipeline(snapshot.tasks, options, snapshot.labels, kNaming, kCacheToday, board), expected);
            }
        }
        snapshot = nextSnapshot(snapshot, random, nextId);
    }
}

// A cache that has seen many more titles and ids than the list holds (every row read
// again, several times over) starts again and still sorts and groups right; so does
// one handed an unrelated list with other label names.
TEST(DisplayPipelineCache, StartsAgainAfterManyNewTextsAndOtherLists)
{
    QRandomGenerator random(7);
    DisplayPipelineCache cache;
    DisplayOptions options;
    options.sortBy = DisplaySortBy::Name;
    options.groupBy = DisplayGroupBy::Label;
    options.showCompleted = true;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Snapshot snapshot;
        const int size = round % 2 == 0 ? 1500 : 3;
        for (int i = 0; i < size; ++i) {
            snapshot.tasks << randomTask(random, i);
            snapshot.labels.insert(snapshot.tasks.last().id, randomLabels(random));
        }
        const std::vector<GroupedPositions> fast =
            applyDisplayPipelinePositions(snapshot.tasks, options, snapshot.labels, kNaming, kCacheToday, false, &cache);
        ASSERT_EQ(tasksOfGroups(snapshot.tasks, fast), reference(snapshot.tasks, options, snapshot.labels, kNaming, false));
    }
}

// A list long enough that grouping by label runs beside the sort by name or the
// smart order: the same groups as the plain reference, run after run with one cache.
TEST(DisplayPipelineCache, LongListGroupedByLabelBesideTheSort)
{
    QRandomGenerator random(15);
    int nextId = 0;
    Snapshot snapshot = firstSnapshot(random, 3000, nextId);
    DisplayPipelineCache cache;
    for (int round = 0; round < 3; ++round) {
        for (const DisplaySortBy sort : {DisplaySortBy::Name, DisplaySortBy::Smart}) {
            for (const bool completed : {false, true}) {
                SCOPED_TRACE(testing::Message() << "round " << round << " sort " << int(sort) << " completed " << completed);
                DisplayOptions options;
                options.sortBy = sort;
                options.groupBy = DisplayGroupBy::Label;
                options.showCompleted = completed;
                const std::vector<GroupedPositions> fast =
                    applyDisplayPipelinePositions(snapshot.tasks, options, snapshot.labels, kNaming, kCacheToday, false, &cache);
                ASSERT_EQ(tasksOfGroups(snapshot.tasks, fast), reference(snapshot.tasks, options, snapshot.labels, kNaming, false));
            }
        }
        snapshot = nextSnapshot(snapshot, random, nextId);
    }
}

// The screens without a cache of their own share one per thread. On a new thread its
// first build starts from nothing (no title lowered, no address kept), and the builds
// after it find what the first left: every combination, three builds on each of its
// own threads over a list that changes between them, gives the plain reference.
TEST(DisplayPipelineCache, SharedCacheFromItsFirstBuildOnANewThread)
{
    QRandomGenerator random(31);
    int nextId = 0;
    const Snapshot first = firstSnapshot(random, 400, nextId);
    const Snapshot second = nextSnapshot(first, random, nextId);
    for (const DisplayOptions& options : everyCombination()) {
        SCOPED_TRACE(testing::Message() << "sort " << int(options.sortBy) << " group " << int(options.groupBy)
                                        << " completed " << options.showCompleted << " filters "
                                        << options.hasActiveFilters());
        std::vector<std::vector<GroupedPositions>> builds;
        std::thread cold([&] {
            for (const Snapshot* snapshot : std::initializer_list<const Snapshot*>{&first, &second, &first})
                builds.push_back(applyDisplayPipelinePositions(snapshot->tasks, options, snapshot->labels, kNaming,
                                                               kCacheToday, false, nullptr));
        });
        cold.join();
        ASSERT_EQ(builds.size(), 3u);
        EXPECT_EQ(tasksOfGroups(first.tasks, builds[0]), reference(first.tasks, options, first.labels, kNaming, false));
        EXPECT_EQ(tasksOfGroups(second.tasks, builds[1]), reference(second.tasks, options, second.labels, kNaming, false));
        EXPECT_EQ(tasksOfGroups(first.tasks, builds[2]), reference(first.tasks, options, first.labels, kNaming, false));
    }
}

} // namespace
