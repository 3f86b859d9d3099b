#include "features/display/domain/display_pipeline.h"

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

QList<TaskEntry> inOrder(const QList<TaskEntry>& tasks, const std::vector<qsizetype>& positions)
{
    QList<TaskEntry> sorted;
    sorted.reserve(tasks.size());
    for (const qsizetype position : positions)
        sorted.append(tasks.at(position));
    return sorted;
}

// Stable sort of positions by a key that is a strict weak order.
template<typename Key>
std::vector<qsizetype> positionsByKey(const std::vector<Key>& keys)
{
    std::vector<qsizetype> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });
    return positions;
}

template<typename Key, typename KeyOf>
QList<TaskEntry> sortedByKey(const QList<TaskEntry>& tasks, KeyOf keyOf)
{
    std::vector<Key> keys;
    keys.reserve(tasks.size());
    for (const TaskEntry& task : tasks)
        keys.push_back(keyOf(task));
    return inOrder(tasks, positionsByKey(keys));
}

// By UTF-16 code units of the lower-cased title, no locale collation. Each title is
// lower-cased once, and the sort moves (key, position) pairs rather than tasks; the
// position breaks ties, so equal titles keep their input order as a stable sort would.
QList<TaskEntry> nameSorted(const QList<TaskEntry>& tasks)
{
    std::vector<std::pair<QString, qsizetype>> keys;
    keys.reserve(tasks.size());
    for (qsizetype position = 0; position < tasks.size(); ++position)
        keys.emplace_back(tasks.at(position).title.toLower(), position);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    QList<TaskEntry> sorted;
    sorted.reserve(tasks.size());
    for (const auto& key : keys)
        sorted.append(tasks.at(key.second));
    return sorted;
}

QList<TaskEntry> smartSorted(const QList<TaskEntry>& tasks, qint64 today)
{
    std::vector<SortKey> keys;
    keys.reserve(tasks.size());
    for (const TaskEntry& task : tasks)
        keys.push_back(sortKeyOf(task, today));
    std::vector<qsizetype> positions(tasks.size());
    std::iota(positions.begin(), positions.end(), 0);
    stableMergeSort(positions, [&keys](qsizetype a, qsizetype b) { return smartCompare(keys[a], keys[b]) < 0; });
    return inOrder(tasks, positions);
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

// Groups in the order of `Key`'s operator<, titled by `titleOf`.
template<typename Key, typename KeyOf, typename TitleOf>
QList<GroupedTasks> groupsByKey(const QList<TaskEntry>& tasks, KeyOf keyOf, TitleOf titleOf)
{
    std::map<Key, QList<TaskEntry>> groups;
    for (const TaskEntry& task : tasks)
        groups[keyOf(task)].append(task);
    QList<GroupedTasks> result;
    result.reserve(qsizetype(groups.size()));
    for (auto& [key, members] : groups)
        result.append({titleOf(key), std::move(members)});
    return result;
}

QList<GroupedTasks> groupsByLabel(const QList<TaskEntry>& tasks, const TaskLabelNames& labelNames)
{
    // Ordered by the lower-cased name; the exact name breaks ties, so "Дом" and
    // "дом" stay two groups in a fixed order.
    std::map<std::pair<QString, QString>, QList<TaskEntry>> groups;
    QList<TaskEntry> unlabelled;
    for (const TaskEntry& task : tasks) {
        const auto names = labelNames.constFind(task.id);
        if (names == labelNames.cend() || names->isEmpty()) {
            unlabelled.append(task);
            continue;
        }
        for (const QString& name : *names)
            groups[{name.toLower(), name}].append(task);
    }
    QList<GroupedTasks> result;
    for (auto& [key, members] : groups)
        result.append({key.second, std::move(members)});
    if (!unlabelled.isEmpty())
        result.append({kNoLabelTitle, unlabelled});
    return result;
}

QList<GroupedTasks> groupsByProject(const QList<TaskEntry>& tasks, const ProjectNaming& projectNaming)
{
    // Which group each task joins, looked up once per project: a list holds thousands
    // of tasks over a few projects. Two projects of one name share a group.
    QList<GroupedTasks> result;
    QHash<QString, qsizetype> indexByTitle;
    QHash<QString, qsizetype> indexByProject;
    qsizetype inboxIndex = -1;
    const auto groupOf = [&](const std::optional<QString>& projectId) {
        const QString title = projectNaming(projectId);
        const auto known = indexByTitle.constFind(title);
        if (known != indexByTitle.cend())
            return *known;
        indexByTitle.insert(title, result.size());
        result.append({title, {}});
        return result.size() - 1;
    };
    std::vector<qsizetype> groupOfTask;
    groupOfTask.reserve(tasks.size());
    for (const TaskEntry& task : tasks) {
        if (!task.projectId) {
            if (inboxIndex < 0)
                inboxIndex = groupOf(std::nullopt);
            groupOfTask.push_back(inboxIndex);
        } else if (const auto known = indexByProject.constFind(*task.projectId); known != indexByProject.cend()) {
            groupOfTask.push_back(*known);
        } else {
            groupOfTask.push_back(indexByProject.insert(*task.projectId, groupOf(task.projectId)).value());
        }
    }
    std::vector<qsizetype> sizes(result.size(), 0);
    for (const qsizetype group : groupOfTask)
        ++sizes[group];
    for (qsizetype group = 0; group < result.size(); ++group)
        result[group].tasks.reserve(sizes[group]);
    for (qsizetype position = 0; position < tasks.size(); ++position)
        result[groupOfTask[position]].tasks.append(tasks.at(position));
    return result;
}

QList<GroupedTasks> groupTasks(const QList<TaskEntry>& tasks, DisplayGroupBy groupBy, const TaskLabelNames& labelNames,
                               const ProjectNaming& projectNaming, const QDate& today)
{
    switch (groupBy) {
    case DisplayGroupBy::None:
        return {GroupedTasks{QString(), tasks}};
    case DisplayGroupBy::Label:
        return groupsByLabel(tasks, labelNames);
    case DisplayGroupBy::DueDate:
        return groupsByKey<qint64>(
            tasks, [&today](const TaskEntry& task) { return dueGroupKey(task, today); },
            [&today](qint64 key) { return dueGroupTitle(key, today); });
    case DisplayGroupBy::Priority:
        return groupsByKey<qint64>(
            tasks, [](const TaskEntry& task) { return task.priority; },
            [](qint64 priority) { return QStringLiteral("P%1").arg(priority); });
    case DisplayGroupBy::Project:
        return groupsByProject(tasks, projectNaming);
    }
    return {};
}

} // namespace

int smartBucket(const TaskEntry& task, const QDate& today)
{
    return sortKeyOf(task, today.toJulianDay()).bucket;
}

QList<TaskEntry> applyDisplaySort(const QList<TaskEntry>& tasks, const DisplayOptions& options, const QDate& today)
{
    switch (options.sortBy) {
    case DisplaySortBy::Manual:
        return sortedByKey<qint64>(tasks, [](const TaskEntry& task) { return task.sortOrder; });
    case DisplaySortBy::Smart:
        return smartSorted(tasks, today.toJulianDay());
    case DisplaySortBy::Name:
        return nameSorted(tasks);
    case DisplaySortBy::DueDate:
        return sortedByKey<std::pair<bool, qint64>>(tasks, [](const TaskEntry& task) {
            return task.dueDate ? std::pair(false, wallMillis(*task.dueDate)) : std::pair(true, qint64(0));
        });
    case DisplaySortBy::Priority:
        return sortedByKey<qint64>(tasks, [](const TaskEntry& task) { return task.priority; });
    case DisplaySortBy::CreatedAt:
        return sortedByKey<qint64>(tasks, [](const TaskEntry& task) { return -wallMillis(task.createdAt); });
    }
    return tasks;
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
