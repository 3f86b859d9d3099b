#include "features/display/domain/display_pipeline.h"

#include "features/display/domain/display_filters.h"
#include "shared/util/capitalize_first.h"
#include "shared/util/stable_merge_sort.h"
#include "shared/util/string_key_hash.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <compare>
#include <limits>
#include <map>
#include <string>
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

// Appends the Unicode lower-case mapping of `text` (what QString::toLower gives)
// without making a string of it: code point by code point, ASCII on a short path.
// Only U+0130 lower-cases to two code points; a text holding it is lowered whole.
void appendLowerCase(std::u16string& out, const QString& text)
{
    constexpr char16_t kDottedCapitalI = 0x0130;
    const size_t start = out.size();
    const qsizetype size = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            out.push_back(unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit);
            continue;
        }
        // Cyrillic capitals map one to one: А–Я to а–я, Ѐ–Џ to ѐ–џ.
        if (unit >= 0x0410 && unit <= 0x042F) {
            out.push_back(char16_t(unit + 0x20));
            continue;
        }
        if (unit >= 0x0400 && unit <= 0x040F) {
            out.push_back(char16_t(unit + 0x50));
            continue;
        }
        if (unit == kDottedCapitalI) {
            out.resize(start);
            const QString lower = text.toLower();
            out.append(reinterpret_cast<const char16_t*>(lower.utf16()), size_t(lower.size()));
            return;
        }
        char32_t point = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            point = QChar::surrogateToUcs4(unit, units[++i]);
        const char32_t lower = QChar::toLower(point);
        if (QChar::requiresSurrogates(lower)) {
            out.push_back(QChar::highSurrogate(lower));
            out.push_back(QChar::lowSurrogate(lower));
        } else {
            out.push_back(char16_t(lower));
        }
    }
}

// By UTF-16 code units of the lower-cased title, no locale collation. The lower-cased
// titles are laid end to end in one buffer, so the sort's comparisons read memory
// close together instead of a string on the heap per task; the input position
// breaks ties.
void sortByName(const QList<TaskEntry>& tasks, Positions& positions)
{
    struct NameKey
    {
        // Four code units from the current depth, packed so that comparing the
        // numbers compares the units; past the title's end they read as 0.
        quint64 chunk;
        qsizetype offset;
        qsizetype length;
        qsizetype position;
    };
    std::u16string collation;
    std::vector<NameKey> keys;
    keys.reserve(positions.size());
    for (const qsizetype position : positions) {
        const qsizetype offset = qsizetype(collation.size());
        appendLowerCase(collation, tasks.at(position).title);
        keys.push_back({0, offset, qsizetype(collation.size()) - offset, position});
    }
    const char16_t* all = collation.data();
    // Sorted four units at a time: the keys by their first four units, then each run
    // of equal units by the next four, and so on. Titles sharing a long beginning
    // ("Задача номер …") cost a few integer comparisons instead of string ones. A run
    // whose titles all end within the units read is ordered by length (a title
    // before its own continuation), then by input position.
    struct Run
    {
        size_t begin;
        size_t end;
        qsizetype depth;
    };
    std::vector<Run> runs{{0, keys.size(), 0}};
    while (!runs.empty()) {
        Run run = runs.back();
        runs.pop_back();
        // Units every title of the run shares decide nothing: skip them.
        const NameKey& lead = keys[run.begin];
        qsizetype shared = lead.length - run.depth;
        for (size_t i = run.begin + 1; i < run.end && shared > 0; ++i) {
            const NameKey& key = keys[i];
            const qsizetype limit = std::min(shared, key.length - run.depth);
            qsizetype same = 0;
            while (same < limit && all[key.offset + run.depth + same] == all[lead.offset + run.depth + same])
                ++same;
            shared = same;
        }
        run.depth += std::max<qsizetype>(shared, 0);
        bool longer = false;
        for (size_t i = run.begin; i < run.end; ++i) {
            NameKey& key = keys[i];
            quint64 chunk = 0;
            for (qsizetype unit = 0; unit < 4; ++unit) {
                const qsizetype at = run.depth + unit;
                chunk = (chunk << 16) | (at < key.length ? quint64(all[key.offset + at]) : 0);
            }
            key.chunk = chunk;
            longer = longer || key.length > run.depth + 4;
        }
        const auto first = keys.begin() + qsizetype(run.begin);
        const auto last = keys.begin() + qsizetype(run.end);
        if (!longer) {
            std::sort(first, last, [](const NameKey& a, const NameKey& b) {
                return std::tie(a.chunk, a.length, a.position) < std::tie(b.chunk, b.length, b.position);
            });
            continue;
        }
        std::sort(first, last, [](const NameKey& a, const NameKey& b) { return std::tie(a.chunk, a.position) < std::tie(b.chunk, b.position); });
        for (size_t i = run.begin; i < run.end;) {
            size_t j = i + 1;
            while (j < run.end && keys[j].chunk == keys[i].chunk)
                ++j;
            if (j - i > 1)
                runs.push_back({i, j, run.depth + 4});
            i = j;
        }
    }
    for (size_t i = 0; i < keys.size(); ++i)
        positions[i] = keys[i].position;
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

// The label names by task id in one flat table probed in place: one read finds the
// slot with its hash, and only a matching hash reads the stored id's text.
class LabelNamesByTask
{
public:
    explicit LabelNamesByTask(const TaskLabelNames& labelNames)
    {
        size_t capacity = 16;
        while (capacity < size_t(labelNames.size()) * 2)
            capacity *= 2;
        m_slots.resize(capacity);
        m_mask = capacity - 1;
        for (auto entry = labelNames.cbegin(); entry != labelNames.cend(); ++entry) {
            const size_t hash = StringKeyHash()(entry.key());
            size_t at = hash & m_mask;
            while (m_slots[at].names)
                at = (at + 1) & m_mask;
            m_slots[at] = {hash, &entry.key(), &entry.value()};
        }
    }

    const QStringList* find(const QString& taskId) const
    {
        const size_t hash = StringKeyHash()(taskId);
        for (size_t at = hash & m_mask; m_slots[at].names; at = (at + 1) & m_mask) {
            if (m_slots[at].hash == hash && StringKeyEqual()(*m_slots[at].taskId, taskId))
                return m_slots[at].names;
        }
        return nullptr;
    }

private:
    struct Slot
    {
        size_t hash = 0;
        const QString* taskId = nullptr;
        const QStringList* names = nullptr;
    };
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

// One group while it is built: its title and the positions of its tasks.
struct PositionGroup
{
    QString title;
    Positions positions;
};

// Which groups each task joins, worked out in one pass over the tasks in their own
// order (rows read as they lie in memory), before the sort; the sorted positions are
// then dealt into the groups by those numbers alone.
class GroupPlan
{
public:
    GroupPlan(const QList<TaskEntry>& tasks, const Positions& positions, DisplayGroupBy groupBy,
              const TaskLabelNames& labelNames, const ProjectNaming& projectNaming, const QDate& today)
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
        case DisplayGroupBy::Label:
            planLabels(tasks, positions, labelNames);
            return;
        case DisplayGroupBy::DueDate:
            planByKey(tasks, positions, [&today](const TaskEntry& task) { return dueGroupKey(task, today); },
                      [&today](qint64 key) { return dueGroupTitle(key, today); });
            return;
        case DisplayGroupBy::Priority:
            planByKey(tasks, positions, [](const TaskEntry& task) { return task.priority; },
                      [](qint64 priority) { return QStringLiteral("P%1").arg(priority); });
            return;
        case DisplayGroupBy::Project:
            planProjects(tasks, positions, projectNaming);
            return;
        }
    }

    std::vector<PositionGroup> deal(const Positions& sorted) const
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
        std::vector<PositionGroup> result;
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

    void planLabels(const QList<TaskEntry>& tasks, const Positions& positions, const TaskLabelNames& labelNames)
    {
        // Ordered by the lower-cased name; the exact name breaks ties, so "Дом" and
        // "дом" stay two groups in a fixed order. Each distinct name is lower-cased once.
        QHash<QString, int> groupOfName;
        // Names read together share their text: its address finds the group without
        // reading the characters.
        QHash<const QChar*, int> groupOfText;
        int unlabelled = -1;
        // Looked up by a plain hash of the id: Qt's seeded string hash and its
        // out-of-line comparison were most of the grouping.
        const LabelNamesByTask namesOfTask(labelNames);
        for (const qsizetype position : positions) {
            const QStringList* names = namesOfTask.find(tasks.at(position).id);
            if (!names || names->isEmpty()) {
                if (unlabelled < 0) {
                    unlabelled = int(m_titles.size());
                    m_titles.push_back(kNoLabelTitle);
                }
                assign(position, unlabelled);
                continue;
            }
            for (const QString& name : *names) {
                if (const auto known = groupOfText.constFind(name.constData()); known != groupOfText.cend()) {
                    assign(position, *known);
                    continue;
                }
                auto group = groupOfName.constFind(name);
                if (group == groupOfName.cend()) {
                    group = groupOfName.insert(name, int(m_titles.size()));
                    m_titles.push_back(name);
                }
                groupOfText.insert(name.constData(), *group);
                assign(position, *group);
            }
        }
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

    void planProjects(const QList<TaskEntry>& tasks, const Positions& positions, const ProjectNaming& projectNaming)
    {
        // Named once per project: a list holds thousands of tasks over a few projects.
        // Two projects of one name share a group.
        QHash<QString, int> groupOfTitle;
        QHash<QString, int> groupOfProject;
        int inbox = -1;
        const auto groupOf = [&](const std::optional<QString>& projectId) {
            const QString title = projectNaming(projectId);
            auto known = groupOfTitle.constFind(title);
            if (known == groupOfTitle.cend()) {
                known = groupOfTitle.insert(title, int(m_titles.size()));
                m_titles.push_back(title);
            }
            return *known;
        };
        for (const qsizetype position : positions) {
            const TaskEntry& task = tasks.at(position);
            int group = 0;
            if (!task.projectId) {
                if (inbox < 0)
                    inbox = groupOf(std::nullopt);
                group = inbox;
            } else if (const auto known = groupOfProject.constFind(*task.projectId); known != groupOfProject.cend()) {
                group = *known;
            } else {
                group = groupOf(task.projectId);
                groupOfProject.insert(*task.projectId, group);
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
    const Positions positions = allPositions(tasks);
    return materialize(tasks, GroupPlan(tasks, positions, groupBy, labelNames, projectNaming, today).deal(positions));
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
    const DisplayGroupBy groupBy = board && options.groupBy == DisplayGroupBy::None ? DisplayGroupBy::DueDate : options.groupBy;
    // Group numbers first, while the positions still follow memory order.
    const GroupPlan plan(tasks, positions, groupBy, labelNames, projectNaming, today);
    sortPositions(tasks, positions, options.sortBy, today);
    return materialize(tasks, plan.deal(positions));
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
