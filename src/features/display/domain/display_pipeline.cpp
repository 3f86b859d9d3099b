#include "features/display/domain/display_pipeline.h"

#include "features/display/domain/display_filters.h"
#include "shared/util/capitalize_first.h"
#include "shared/util/stable_merge_sort.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <compare>
#include <limits>
#include <map>
#include <numeric>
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

// What the sort orders look at, read once per task instead of once per comparison.
struct SortKey
{
    qint64 dueDay = kNoDay; // Julian day
    qint64 dueWall = 0;
    bool dueTimed = false;
    qint64 deadlineWall = 0;
    bool hasDeadline = false;
    int bucket = 3;
    qint64 priority = 0;
    qint64 sortOrder = 0;
    qint64 createdWall = 0;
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
    key.sortOrder = task.sortOrder;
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

QList<TaskEntry> inOrder(const QList<TaskEntry>& tasks, const Positions& positions)
{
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

// Stable sort of the positions by a key that is a strict weak order.
template<typename Key, typename KeyOf>
void sortByKey(const QList<TaskEntry>& tasks, Positions& positions, KeyOf keyOf)
{
    std::vector<std::pair<Key, qsizetype>> keys;
    keys.reserve(positions.size());
    for (const qsizetype position : positions)
        keys.emplace_back(keyOf(tasks.at(position)), position);
    // The input position breaks ties, so equal keys keep their order.
    std::sort(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size(); ++i)
        positions[i] = keys[i].second;
}

// By UTF-16 code units of the lower-cased title, no locale collation. Each title is
// lower-cased once; the input position breaks ties.
void sortByName(const QList<TaskEntry>& tasks, Positions& positions)
{
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(positions.size());
    for (const qsizetype position : positions)
        keys.emplace_back(tasks.at(position).title.toLower(), position);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        positions[i] = keys[i].second;
}

void sortSmart(const QList<TaskEntry>& tasks, Positions& positions, qint64 today)
{
    std::vector<SortKey> keys(tasks.size());
    for (const qsizetype position : positions)
        keys[position] = sortKeyOf(tasks.at(position), today);
    stableMergeSort(positions, [&keys](qsizetype a, qsizetype b) { return smartCompare(keys[a], keys[b]) < 0; });
}

void sortPositions(const QList<TaskEntry>& tasks, Positions& positions, DisplaySortBy sortBy, const QDate& today)
{
    switch (sortBy) {
    case DisplaySortBy::Manual:
        sortByKey<qint64>(tasks, positions, [](const TaskEntry& task) { return task.sortOrder; });
        return;
    case DisplaySortBy::Smart:
        sortSmart(tasks, positions, today.toJulianDay());
        return;
    case DisplaySortBy::Name:
        sortByName(tasks, positions);
        return;
    case DisplaySortBy::DueDate:
        sortByKey<std::pair<bool, qint64>>(tasks, positions, [](const TaskEntry& task) {
            return task.dueDate ? std::pair(false, wallMillis(*task.dueDate)) : std::pair(true, qint64(0));
        });
        return;
    case DisplaySortBy::Priority:
        sortByKey<qint64>(tasks, positions, [](const TaskEntry& task) { return task.priority; });
        return;
    case DisplaySortBy::CreatedAt:
        sortByKey<qint64>(tasks, positions, [](const TaskEntry& task) { return -wallMillis(task.createdAt); });
        return;
    }
}

// --- Grouping -----------------------------------------------------------------------

const QString kNoLabelTitle = QStringLiteral("Без метки");

qint64 dueGroupKey(const TaskEntry& task, const QDate& today)
{
    if (!task.dueDate)
        return kUndatedGroupKey;
    const qint64 days = today.daysTo(task.dueDate->date());
    return days < 0 ? kOverdueGroupKey : days;
}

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

// One group while it is built: its title and the positions of its tasks.
struct PositionGroup
{
    QString title;
    Positions positions;
};

// Groups in the order of `Key`'s operator<, titled by `titleOf`.
template<typename Key, typename KeyOf, typename TitleOf>
std::vector<PositionGroup> groupsByKey(const QList<TaskEntry>& tasks, const Positions& positions, KeyOf keyOf, TitleOf titleOf)
{
    std::map<Key, Positions> groups;
    for (const qsizetype position : positions)
        groups[keyOf(tasks.at(position))].push_back(position);
    std::vector<PositionGroup> result;
    result.reserve(groups.size());
    for (auto& [key, members] : groups)
        result.push_back({titleOf(key), std::move(members)});
    return result;
}

std::vector<PositionGroup> groupsByLabel(const QList<TaskEntry>& tasks, const Positions& positions,
                                         const TaskLabelNames& labelNames)
{
    // Ordered by the lower-cased name; the exact name breaks ties, so "Дом" and
    // "дом" stay two groups in a fixed order. Each distinct name is lower-cased once.
    QHash<QString, qsizetype> groupOfName;
    std::vector<std::pair<std::pair<QString, QString>, Positions>> groups;
    Positions unlabelled;
    for (const qsizetype position : positions) {
        const auto names = labelNames.constFind(tasks.at(position).id);
        if (names == labelNames.cend() || names->isEmpty()) {
            unlabelled.push_back(position);
            continue;
        }
        for (const QString& name : *names) {
            auto group = groupOfName.constFind(name);
            if (group == groupOfName.cend()) {
                group = groupOfName.insert(name, qsizetype(groups.size()));
                groups.push_back({{name.toLower(), name}, {}});
            }
            groups[*group].second.push_back(position);
        }
    }
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PositionGroup> result;
    result.reserve(groups.size() + 1);
    for (auto& [key, members] : groups)
        result.push_back({key.second, std::move(members)});
    if (!unlabelled.empty())
        result.push_back({kNoLabelTitle, std::move(unlabelled)});
    return result;
}

std::vector<PositionGroup> groupsByProject(const QList<TaskEntry>& tasks, const Positions& positions,
                                           const ProjectNaming& projectNaming)
{
    // Which group each task joins, looked up once per project: a list holds thousands
    // of tasks over a few projects. Two projects of one name share a group.
    std::vector<PositionGroup> result;
    QHash<QString, qsizetype> indexByTitle;
    QHash<QString, qsizetype> indexByProject;
    qsizetype inboxIndex = -1;
    const auto groupOf = [&](const std::optional<QString>& projectId) {
        const QString title = projectNaming(projectId);
        const auto known = indexByTitle.constFind(title);
        if (known != indexByTitle.cend())
            return *known;
        indexByTitle.insert(title, qsizetype(result.size()));
        result.push_back({title, {}});
        return qsizetype(result.size()) - 1;
    };
    for (const qsizetype position : positions) {
        const TaskEntry& task = tasks.at(position);
        qsizetype group = 0;
        if (!task.projectId) {
            if (inboxIndex < 0)
                inboxIndex = groupOf(std::nullopt);
            group = inboxIndex;
        } else if (const auto known = indexByProject.constFind(*task.projectId); known != indexByProject.cend()) {
            group = *known;
        } else {
            group = indexByProject.insert(*task.projectId, groupOf(task.projectId)).value();
        }
        result[group].positions.push_back(position);
    }
    return result;
}

std::vector<PositionGroup> groupPositions(const QList<TaskEntry>& tasks, const Positions& positions, DisplayGroupBy groupBy,
                                          const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                          const QDate& today)
{
    switch (groupBy) {
    case DisplayGroupBy::None:
        return {PositionGroup{QString(), positions}};
    case DisplayGroupBy::Label:
        return groupsByLabel(tasks, positions, labelNames);
    case DisplayGroupBy::DueDate:
        return groupsByKey<qint64>(
            tasks, positions, [&today](const TaskEntry& task) { return dueGroupKey(task, today); },
            [&today](qint64 key) { return dueGroupTitle(key, today); });
    case DisplayGroupBy::Priority:
        return groupsByKey<qint64>(
            tasks, positions, [](const TaskEntry& task) { return task.priority; },
            [](qint64 priority) { return QStringLiteral("P%1").arg(priority); });
    case DisplayGroupBy::Project:
        return groupsByProject(tasks, positions, projectNaming);
    }
    return {};
}

// Each task is copied once, into its group(s).
QList<GroupedTasks> materialize(const QList<TaskEntry>& tasks, const std::vector<PositionGroup>& groups)
{
    QList<GroupedTasks> result;
    result.reserve(qsizetype(groups.size()));
    for (const PositionGroup& group : groups)
        result.append({group.title, inOrder(tasks, group.positions)});
    return result;
}

QList<GroupedTasks> groupTasks(const QList<TaskEntry>& tasks, DisplayGroupBy groupBy, const TaskLabelNames& labelNames,
                               const ProjectNaming& projectNaming, const QDate& today)
{
    if (groupBy == DisplayGroupBy::None)
        return {GroupedTasks{QString(), tasks}};
    return materialize(tasks, groupPositions(tasks, allPositions(tasks), groupBy, labelNames, projectNaming, today));
}

} // namespace

int smartBucket(const TaskEntry& task, const QDate& today)
{
    return sortKeyOf(task, today.toJulianDay()).bucket;
}

QList<TaskEntry> applyDisplaySort(const QList<TaskEntry>& tasks, const DisplayOptions& options, const QDate& today)
{
    Positions positions = allPositions(tasks);
    sortPositions(tasks, positions, options.sortBy, today);
    return inOrder(tasks, positions);
}

QList<GroupedTasks> applyDisplayPipeline(const QList<TaskEntry>& tasks, const DisplayOptions& options,
                                         const TaskLabelNames& labelNames, const ProjectNaming& projectNaming,
                                         const QDate& today, bool board)
{
    const DisplayFilterTest passes(options, labelNames, today);
    Positions positions;
    positions.reserve(tasks.size());
    for (qsizetype position = 0; position < tasks.size(); ++position) {
        const TaskEntry& task = tasks.at(position);
        if ((options.showCompleted || !task.isCompleted) && passes(task))
            positions.push_back(position);
    }
    sortPositions(tasks, positions, options.sortBy, today);
    const DisplayGroupBy groupBy = board && options.groupBy == DisplayGroupBy::None ? DisplayGroupBy::DueDate : options.groupBy;
    return materialize(tasks, groupPositions(tasks, positions, groupBy, labelNames, projectNaming, today));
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
