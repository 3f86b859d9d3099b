#include "features/display/domain/display_pipeline.h"

#include "features/display/domain/display_filters.h"
#include "features/display/domain/display_pipeline_cache.h"
#include "features/display/domain/stable_radix_sort.h"
#include "features/display/domain/task_label_table.h"
#include "shared/util/capitalize_first.h"
#include "shared/util/stable_merge_sort.h"
#include "shared/util/flat_string_map.h"
#include "shared/util/run_beside.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <compare>
#include <limits>
#include <map>
#include <string>
#include <numeric>
#include <span>
#include <tuple>
#include <vector>

namespace korvane {

namespace {

constexpr qint64 kMillisPerDay = 86'400'000;
constexpr qint64 kNoDay = std::numeric_limits<qint64>::max();
constexpr qint64 kUndatedGroupKey = qint64(1) << 40;
constexpr qint64 kOverdueGroupKey = -1;

// The wall-clock time of a local date-time as one number. Converting every task to
// UTC would cost a time-zone lookup each; the wall clock orders the same except in
// the hour repeated when summer time ends.
qint64 wallMillis(const QDateTime& value)
{
    return value.date().toJulianDay() * kMillisPerDay + value.time().msecsSinceStartOfDay();
}

// What the smart order looks at, read once per task instead of once per comparison;
// the flags last, so the key packs into 48 bytes.
struct SortKey
{
    qint64 dueDay = kNoDay; // Julian day
    qint64 dueWall = 0;
    qint64 deadlineWall = 0;
    qint64 priority = 0;
    qint64 createdWall = 0;
    qint32 bucket = 3;
    bool dueTimed = false;
    bool hasDeadline = false;
};

int bucketOf(qint64 keyDay, qint64 today)
{
    if (keyDay == kNoDay)
        return 3;
    if (keyDay < today)
        return 0;
    return keyDay == today ? 1 : 2;
}

SortKey sortKeyOf(const TaskEntry& task, qint64 today)
{
    SortKey key;
    qint64 keyDay = kNoDay;
    if (task.dueDate) {
        key.dueWall = wallMillis(*task.dueDate);
        key.dueDay = task.dueDate->date().toJulianDay();
        key.dueTimed = key.dueWall % kMillisPerDay >= 1000; // hour, minute or second set
        keyDay = key.dueDay;
    }
    if (task.deadline) {
        key.hasDeadline = true;
        key.deadlineWall = wallMillis(*task.deadline);
        keyDay = std::min(keyDay, task.deadline->date().toJulianDay());
    }
    key.bucket = bucketOf(keyDay, today);
    key.priority = task.priority;
    key.createdWall = wallMillis(task.createdAt);
    return key;
}

int sign(std::strong_ordering order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Present values ascending, a missing one after all of them.
int compareNullableLast(bool hasA, qint64 a, bool hasB, qint64 b)
{
    if (hasA != hasB)
        return hasA ? -1 : 1;
    return hasA ? sign(a <=> b) : 0;
}

// The smart order: overdue, today, later, undated; on one day timed tasks first;
// then priority, deadline, due time and the newest first. Its second step only
// applies to tasks of one day, so three tasks can compare in a circle (timed P4
// before untimed P1 the same day, P1 before a P3 the next day, P3 before the P4);
// it is therefore only used with stableMergeSort, never with std::sort.
int smartCompare(const SortKey& a, const SortKey& b)
{
    if (a.bucket != b.bucket)
        return a.bucket < b.bucket ? -1 : 1;
    if (a.dueDay != kNoDay && a.dueDay == b.dueDay) {
        if (a.dueTimed != b.dueTimed)
            return a.dueTimed ? -1 : 1;
        if (a.dueTimed && a.dueWall != b.dueWall)
            return a.dueWall < b.dueWall ? -1 : 1;
    }
    if (a.priority != b.priority)
        return a.priority < b.priority ? -1 : 1;
    if (const int byDeadline = compareNullableLast(a.hasDeadline, a.deadlineWall, b.hasDeadline, b.deadlineWall))
        return byDeadline;
    if (const int byDue = compareNullableLast(a.dueDay != kNoDay, a.dueWall, b.dueDay != kNoDay, b.dueWall))
        return byDue;
    return sign(b.createdWall <=> a.createdWall);
}

using Positions = std::vector<qsizetype>;

// The cache of the screens that keep none of their own (Today, Upcoming, a project):
// a title is lower-cased, and the label names read into numbers, once while the text
// lives instead of on every build. The text of an unchanged task is shared from one
// list to the next, and a changed title is new text, so a key never goes stale. One
// per thread, as the lists are built on the thread that shows them.
DisplayPipelineCache& sharedCache()
{
    thread_local DisplayPipelineCache cache = DisplayPipelineCache::shared();
    return cache;
}

QList<TaskEntry> inOrder(const QList<TaskEntry>& tasks, const Positions& positions)
{
    // An order that keeps every task in place shares the list instead of copying it.
    if (qsizetype(positions.size()) == tasks.size()
        && std::all_of(positions.begin(), positions.end(), [at = qsizetype(0)](qsizetype position) mutable {
               return position == at++;
           }))
        return tasks;
    QList<TaskEntry> sorted;
    sorted.reserve(qsizetype(positions.size()));
    for (const qsizetype position : positions)
        sorted.append(tasks.at(position));
    return sorted;
}

Positions allPositions(const QList<TaskEntry>& tasks)
{
    Positions positions(tasks.size());
    std::iota(positions.begin(), positions.end(), 0);
    return positions;
}

struct KeyedPosition
{
    quint64 key;
    qsizetype position;
};

quint64 keyOfItem(const KeyedPosition& item)
{
    return item.key;
}

// Stable sort of the positions by a number per task (see radixKey).
template<typename KeyOf>
void sortByKey(const QList<TaskEntry>& tasks, Positions& positions, KeyOf keyOf)
{
    std::vector<KeyedPosition> keys;
    keys.reserve(positions.size());
    for (const qsizetype position : positions)
        keys.push_back({keyOf(tasks.at(position)), position});
    stableRadixSort(keys, &keyOfItem);
    for (size_t i = 0; i < keys.size(); ++i)
        positions[i] = keys[i].position;
}

// A task's key beside its position, moved as one by the merge passes: each pass then
// reads the keys it compares in order, not at scattered places of a table of them.
struct SmartItem
{
    SortKey key;
    qsizetype position;
};

void sortSmart(const QList<TaskEntry>& tasks, Positions& positions, qint64 today)
{
    std::vector<SmartItem> items;
    items.reserve(positions.size());
    for (const qsizetype position : positions)
        items.push_back({sortKeyOf(tasks.at(position), today), position});
    stableMergeSort(items, [](const SmartItem& a, const SmartItem& b) { return smartCompare(a.key, b.key) < 0; });
    for (size_t i = 0; i < items.size(); ++i)
        positions[i] = items[i].position;
}

// By UTF-16 code units of the lower-cased title, no locale collation: the titles'
// places in the cache's name order, the input position breaking ties.
void sortByRank(const QList<TaskEntry>& tasks, Positions& positions, DisplayPipelineCache& cache)
{
    const std::vector<quint32> ranks = cache.titleRanks(tasks, positions);
    std::vector<KeyedPosition> keys(positions.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = {ranks[i], positions[i]};
    stableRadixSort(keys, &keyOfItem);
    for (size_t i = 0; i < keys.size(); ++i)
        positions[i] = keys[i].position;
}

void sortPositions(const QList<TaskEntry>& tasks, Positions& positions, DisplaySortBy sortBy, const QDate& today,
                   DisplayPipelineCache* cache = nullptr)
{
    switch (sortBy) {
    case DisplaySortBy::Manual:
        sortByKey(tasks, positions, [](const TaskEntry& task) { return radixKey(task.sortOrder); });
        return;
    case DisplaySortBy::Smart:
        sortSmart(tasks, positions, today.toJulianDay());
        return;
    case DisplaySortBy::Name:
        sortByRank(tasks, positions, cache ? *cache : sharedCache());
        return;
    case DisplaySortBy::DueDate:
        sortByKey(tasks, positions, [](const TaskEntry& task) { return radixKey(dueDateSortNumber(task.dueDate)); });
        return;
    case DisplaySortBy::Priority:
        sortByKey(tasks, positions, [](const TaskEntry& task) { return radixKey(task.priority); });
        return;
    case DisplaySortBy::CreatedAt:
        sortByKey(tasks, positions, [](const TaskEntry& task) { return radixKey(createdSortNumber(task.createdAt)); });
        return;
    }
}

// --- Grouping -----------------------------------------------------------------------

const QString kNoLabelTitle = QStringLiteral("Без метки");

QString dueGroupTitle(qint64 key, const QDate& today)
{
    switch (key) {
    case kOverdueGroupKey:
        return QStringLiteral("Просрочено");
    case 0:
        return QStringLiteral("Сегодня");
    case 1:
        return QStringLiteral("Завтра");
    case kUndatedGroupKey:
        return QStringLiteral("Без срока");
    default:
        break;
    }
    const QDate day = today.addDays(key);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QString pattern = day.year() == today.year() ? QStringLiteral("ddd, d MMMM") : QStringLiteral("ddd, d MMMM yyyy");
    return capitalizeFirst(russian.toString(day, pattern));
}

// Which groups each task joins, worked out in one pass over the tasks in their own
// order (rows read as they lie in memory), before the sort; the sorted positions are
// then dealt into the groups by those numbers alone.
class GroupPlan
{
public:
    GroupPlan(const QList<TaskEntry>& tasks, const Positions& positions, DisplayGroupBy groupBy,
              const TaskLabelNames& labelNames, const ProjectNaming& projectNaming, const QDate& today,
              DisplayPipelineCache* cache = nullptr)
        : m_groupBy(groupBy)
        , m_spans(tasks.size(), {0, 0})
    {
        switch (groupBy) {
        case DisplayGroupBy::None:
            m_titles.push_back(QString());
            m_ranks.push_back(0);
            for (const qsizetype position : positions)
                assign(position, 0);
            return;
        case DisplayGroupBy::Label: {
            DisplayPipelineCache& labels = cache ? *cache : sharedCache();
            // Reading the names into the cache's table costs a pass over all of them: a
            // list shorter than the names not read yet (one task of a change, a project
            // of a big account) looks its tasks' names up instead.
            if (!labels.holdsLabelNames(labelNames) && qsizetype(positions.size()) < labelNames.size()) {
                planNamedLabels(tasks, positions, labelNames);
                return;
            }
            // Read here, beside the sort when it runs beside it, not before both.
            labels.useLabelNames(labelNames);
            planLabels(positions, labels.labelSetsOf(tasks, positions), labels.labelTable());
            return;
        }
        case DisplayGroupBy::DueDate:
            planByKey(tasks, positions, [&today](const TaskEntry& task) { return dueGroupKey(task.dueDate, today); },
                      [&today](qint64 key) { return dueGroupTitle(key, today); });
            return;
        case DisplayGroupBy::Priority:
            planByKey(tasks, positions, [](const TaskEntry& task) { return task.priority; },
                      [](qint64 priority) { return QStringLiteral("P%1").arg(priority); });
            return;
        case DisplayGroupBy::Project:
            if (cache)
                planProjectNumbers(positions, cache->projectNumbers(tasks, positions), *cache, projectNaming);
            else
                planProjects(tasks, positions, projectNaming);
            return;
        }
    }

    std::vector<GroupedPositions> deal(const Positions& sorted) const
    {
        std::vector<Positions> members(m_titles.size());
        std::vector<int> appearance; // project groups come in the order they first appear
        for (const qsizetype position : sorted) {
            const auto [first, count] = m_spans[position];
            for (int i = first; i < first + count; ++i) {
                Positions& group = members[m_groups[i]];
                if (group.empty() && m_ranks.empty())
                    appearance.push_back(m_groups[i]);
                group.push_back(position);
            }
        }
        std::vector<int> order = appearance;
        if (!m_ranks.empty()) {
            order.resize(m_titles.size());
            std::iota(order.begin(), order.end(), 0);
            std::sort(order.begin(), order.end(), [this](int a, int b) { return m_ranks[a] < m_ranks[b]; });
        }
        std::vector<GroupedPositions> result;
        result.reserve(order.size());
        for (const int group : order) {
            if (!members[group].empty() || m_groupBy == DisplayGroupBy::None)
                result.push_back({m_titles[group], std::move(members[group])});
        }
        return result;
    }

private:
    void assign(qsizetype position, int group)
    {
        auto& [first, count] = m_spans[position];
        if (count == 0)
            first = int(m_groups.size());
        m_groups.push_back(group);
        ++count;
    }

    template<typename KeyOf, typename TitleOf>
    void planByKey(const QList<TaskEntry>& tasks, const Positions& positions, KeyOf keyOf, TitleOf titleOf)
    {
        std::map<qint64, int> groupOfKey;
        for (const qsizetype position : positions) {
            const qint64 key = keyOf(tasks.at(position));
            auto group = groupOfKey.find(key);
            if (group == groupOfKey.end()) {
                group = groupOfKey.emplace(key, int(m_titles.size())).first;
                m_titles.push_back(titleOf(key));
            }
            assign(position, group->second);
        }
        m_ranks.resize(m_titles.size());
        int rank = 0;
        for (const auto& [key, group] : groupOfKey)
            m_ranks[group] = rank++;
    }

    // The group of the unlabelled, made when first met.
    int unlabelledGroup(int& unlabelled)
    {
        if (unlabelled < 0) {
            unlabelled = int(m_titles.size());
            m_titles.push_back(kNoLabelTitle);
        }
        return unlabelled;
    }

    // A group per exact label name, so "Дом" and "дом" stay two groups.
    void planLabels(const Positions& positions, const std::vector<quint32>& sets, const TaskLabelTable& table)
    {
        std::vector<int> groupOfLabel;
        int unlabelled = -1;
        for (size_t i = 0; i < positions.size(); ++i) {
            const std::span<const quint32> labels = table.labelsOf(sets[i]);
            if (labels.empty()) {
                assign(positions[i], unlabelledGroup(unlabelled));
                continue;
            }
            for (const quint32 label : labels) {
                if (label >= groupOfLabel.size())
                    groupOfLabel.resize(label + 1, -1);
                int& group = groupOfLabel[label];
                if (group < 0) {
                    group = int(m_titles.size());
                    m_titles.push_back(table.labelName(label));
                }
                assign(positions[i], group);
            }
        }
        orderLabelGroups(unlabelled);
    }

    // As planLabels, each task's names looked up by its id.
    void planNamedLabels(const QList<TaskEntry>& tasks, const Positions& positions, const TaskLabelNames& labelNames)
    {
        QHash<QString, int> groupOfName;
        int unlabelled = -1;
        for (const qsizetype position : positions) {
            const auto names = labelNames.constFind(tasks.at(position).id);
            if (names == labelNames.cend() || names->isEmpty()) {
                assign(position, unlabelledGroup(unlabelled));
                continue;
            }
            for (const QString& name : *names) {
                auto group = groupOfName.constFind(name);
                if (group == groupOfName.cend()) {
                    group = groupOfName.insert(name, int(m_titles.size()));
                    m_titles.push_back(name);
                }
                assign(position, *group);
            }
        }
        orderLabelGroups(unlabelled);
    }

    // Label groups by the lower-cased name, the exact name breaking ties; the group of
    // the unlabelled last.
    void orderLabelGroups(int unlabelled)
    {
        std::vector<int> byName;
        for (int group = 0; group < int(m_titles.size()); ++group) {
            if (group != unlabelled)
                byName.push_back(group);
        }
        std::vector<QString> lower(m_titles.size());
        for (const int group : byName)
            lower[group] = m_titles[group].toLower();
        std::sort(byName.begin(), byName.end(), [&](int a, int b) {
            return std::tie(lower[a], m_titles[a]) < std::tie(lower[b], m_titles[b]);
        });
        m_ranks.assign(m_titles.size(), int(m_titles.size())); // the unlabelled last
        for (int rank = 0; rank < int(byName.size()); ++rank)
            m_ranks[byName[rank]] = rank;
    }

    // The group of a project's title (named once per project: a list holds thousands
    // of tasks over a few projects). Two projects of one name share a group.
    int projectGroup(const std::optional<QString>& projectId, const ProjectNaming& projectNaming,
                     QHash<QString, int>& groupOfTitle)
    {
        const QString title = projectNaming(projectId);
        auto known = groupOfTitle.constFind(title);
        if (known == groupOfTitle.cend()) {
            known = groupOfTitle.insert(title, int(m_titles.size()));
            m_titles.push_back(title);
        }
        return *known;
    }

    // As planProjects, with each task's project as the cache's number.
    void planProjectNumbers(const Positions& positions, const std::vector<quint32>& numbers,
                            const DisplayPipelineCache& cache, const ProjectNaming& projectNaming)
    {
        QHash<QString, int> groupOfTitle;
        std::vector<int> groupOfNumber;
        for (size_t i = 0; i < positions.size(); ++i) {
            if (numbers[i] >= groupOfNumber.size())
                groupOfNumber.resize(numbers[i] + 1, -1);
            int& group = groupOfNumber[numbers[i]];
            if (group < 0)
                group = projectGroup(cache.projectIdOf(numbers[i]), projectNaming, groupOfTitle);
            assign(positions[i], group);
        }
    }

    void planProjects(const QList<TaskEntry>& tasks, const Positions& positions, const ProjectNaming& projectNaming)
    {
        QHash<QString, int> groupOfTitle;
        // Looked up once per task, keyed by the tasks' own ids (which outlive the plan).
        FlatStringMap<int> groupOfProject(64);
        int inbox = -1;
        const auto groupOf = [&](const std::optional<QString>& projectId) {
            return projectGroup(projectId, projectNaming, groupOfTitle);
        };
        for (const qsizetype position : positions) {
            const TaskEntry& task = tasks.at(position);
            int group = 0;
            if (!task.projectId) {
                if (inbox < 0)
                    inbox = groupOf(std::nullopt);
                group = inbox;
            } else if (const int* known = groupOfProject.find(*task.projectId)) {
                group = *known;
            } else {
                group = groupOf(task.projectId);
                groupOfProject.tryEmplace(*task.projectId, group);
            }
            assign(position, group);
        }
    }

    DisplayGroupBy m_groupBy;
    std::vector<QString> m_titles;
    // The place of each group when the groups are ordered by key; empty: by first appearance.
    std::vector<int> m_ranks;
    // Per task position: where its groups start in m_groups, and how many.
    std::vector<std::pair<int, int>> m_spans;
    std::vector<int> m_groups;
};

QList<GroupedTasks> groupTasks(const QList<TaskEntry>& tasks, DisplayGroupBy groupBy, const TaskLabelNames& labelNames,
                               const ProjectNaming& projectNaming, const QDate& today)
{
    if (groupBy == DisplayGroupBy::None)
        return {GroupedTasks{QString(), tasks}};
    const Positions positions = allPositions(tasks);
    return tasksOfGroups(tasks, GroupPlan(tasks, positions, groupBy, labelNames, projectNaming, today).deal(positions));
}

} // namespace

QList<GroupedTasks> tasksOfGroups(const QList<TaskEntry>& tasks, const std::vector<GroupedPositions>& groups)
{
    QList<GroupedTasks> result;
    result.reserve(qsizetype(groups.size()));
    for (const GroupedPositions& group : groups)
        result.append({group.title, inOrder(tasks, group.positions)});
    return result;
}

qint64 dueDateSortNumber(const std::optional<QDateTime>& dueDate)
{
    return dueDate ? wallMillis(*dueDate) : std::numeric_limits<qint64>::max();
}

qint64 createdSortNumber(const QDateTime& createdAt)
{
    return -wallMillis(createdAt);
}

qint64 dueGroupKey(const std::optional<QDateTime>& dueDate, const QDate& today)
{
    if (!dueDate)
        return kUndatedGroupKey;
    const qint64 days = today.daysTo(dueDate->date());
    return days < 0 ? kOverdueGroupKey : days;
}

int smartBucket(const TaskEntry& task, const QDate& today)
{
    return sortKeyOf(task, today.toJulianDay()).bucket;
}

QList<TaskEntry> applyDisplaySort(const QList<TaskEntry>& tasks, const DisplayOptions& options, const QDate& today)
{
    sharedCache().noteRun(tasks.size());
    Positions positions = allPositions(tasks);
    sortPositions(tasks, positions, options.sortBy, today);
    return inOrder(tasks, positions);
}

QList<GroupedTasks> applyDisplayPipeline(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                         const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                         const QDate& today, bool board)
{
    return tasksOfGroups(tasks, applyDisplayPipelinePositions(tasks, options, labelNames, projectNaming, today, board));
}

namespace {

// Grouping a long list by label and sorting it by name or the smart order are the
// two costliest steps and share nothing, so they run side by side; below this many
// tasks a thread costs more than it saves.
constexpr size_t kPlanBesideTheSortFrom = 2048;

// The positions of the tasks that pass the options' filters and completion, in order.
// A label filter reads each task's labels from the cache's table (the ids read ahead,
// or found by their address after a first run) and judges each label once, instead of
// each task's names looked up by its id and compared one by one, when the table is
// read already or the tasks are as many as the names: reading the table costs about
// a pass over the names, which a project's board filtered on opening would wait for.
Positions filteredPositions(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                            const TaskLabelNames& labelNames, const QDate& today, DisplayPipelineCache& cache)
{
    const DisplayFilterTest passes(options, labelNames, today);
    const bool byLabels = passes.readsLabels()
        && (cache.holdsLabelNames(labelNames) || tasks.size() >= labelNames.size());
    Positions positions;
    positions.reserve(tasks.size());
    for (qsizetype position = 0; position < tasks.size(); ++position) {
        const TaskEntry& task = tasks.at(position);
        if ((options.showCompleted || !task.isCompleted)
            && (byLabels ? passes.passesDueAndPriority(task.dueDate, task.priority) : passes(task)))
            positions.push_back(position);
    }
    if (!byLabels)
        return positions;
    cache.useLabelNames(labelNames);
    const TaskLabelTable& table = cache.labelTable();
    std::vector<bool> wanted(table.labelCount());
    for (quint32 label = 0; label < table.labelCount(); ++label)
        wanted[label] = passes.wantsLabel(table.labelName(label));
    const bool wantsNoLabel = passes.wantsNoLabel();
    const std::vector<quint32> sets = cache.labelSetsOf(tasks, positions);
    size_t kept = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::span<const quint32> labels = table.labelsOf(sets[i]);
        const bool pass = wantsNoLabel ? labels.empty()
                                       : std::any_of(labels.begin(), labels.end(), [&](quint32 label) { return wanted[label]; });
        if (pass)
            positions[kept++] = positions[i];
    }
    positions.resize(kept);
    return positions;
}

bool plansBesideTheSort(DisplayGroupBy groupBy, DisplaySortBy sortBy, size_t tasks)
{
    return groupBy == DisplayGroupBy::Label && (sortBy == DisplaySortBy::Name || sortBy == DisplaySortBy::Smart)
        && tasks >= kPlanBesideTheSortFrom;
}

} // namespace

std::vector<GroupedPositions> applyDisplayPipelinePositions(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                                            const TaskLabelNames& labelNames,
                                                            const ProjectNaming& projectNaming, const QDate& today,
                                                            bool board, DisplayPipelineCache* cache)
{
    if (!cache)
        cache = &sharedCache();
    cache->noteRun(tasks.size());
    Positions positions = filteredPositions(tasks, options, labelNames, today, *cache);
    const DisplayGroupBy groupBy = board && options.groupBy == DisplayGroupBy::None ? DisplayGroupBy::DueDate : options.groupBy;
    if (plansBesideTheSort(groupBy, options.sortBy, positions.size())) {
        // The label plan reads and writes only the cache's labels, the sort only its
        // titles, and each its own copy of the positions. The plan, the longer of the
        // two, stays on this thread: a pool thread that starts late then delays the
        // shorter one, and one that never starts leaves the sort to this thread after it.
        auto [sorted, plan] = runBeside(
            [&] {
                Positions sorted = positions;
                sortPositions(tasks, sorted, options.sortBy, today, cache);
                return sorted;
            },
            [&] { return GroupPlan(tasks, positions, groupBy, labelNames, projectNaming, today, cache); });
        return plan.deal(sorted);
    }
    // Group numbers first, while the positions still follow memory order.
    const GroupPlan plan(tasks, positions, groupBy, labelNames, projectNaming, today, cache);
    sortPositions(tasks, positions, options.sortBy, today, cache);
    return plan.deal(positions);
}

QList<GroupedTasks> applyDisplayGroup(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                      const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                      const QDate& today)
{
    return groupTasks(tasks, options.groupBy, labelNames, projectNaming, today);
}

QList<GroupedTasks> applyBoardColumns(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                      const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                      const QDate& today)
{
    const DisplayGroupBy groupBy = options.groupBy == DisplayGroupBy::None ? DisplayGroupBy::DueDate : options.groupBy;
    return groupTasks(tasks, groupBy, labelNames, projectNaming, today);
}

} // namespace korvane
