#include "features/reports/application/productivity_stats.h"

#include "features/reports/application/completion_log_keys.h"

#include "shared/util/text_address_map.h"
#include "shared/util/flat_string_map.h"
#include "shared/util/string_key_hash.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

namespace {

// Visible task ids → their place in the input; the ids stay in the input.
using TaskIndex = FlatStringMap<int>;

struct CompletionEvent
{
    const QDateTime* at;
    qint64 key;
    QDate day;
    int taskIndex; // among the visible tasks; -1 when not visible or none
    const std::optional<QString>* projectId;
    const QString* taskId; // null when the event has none
};

// Exact only near the reset day, where it matters.
bool countsAfterReset(const QDateTime& at, const QDate& day, const std::optional<QDateTime>& resetAt, const QDate& resetDay)
{
    if (!resetAt || day > resetDay)
        return true;
    if (day < resetDay.addDays(-1))
        return false;
    return at >= *resetAt;
}

bool isOwnCompletion(const TaskEntry& task, const ProductivityStatsInput& input, const QDate& resetDay)
{
    return task.isCompleted && task.completedAt
        && countsAfterReset(*task.completedAt, task.completedAt->date(), input.resetAt, resetDay)
        && (input.completedByOthers.isEmpty() || !input.completedByOthers.contains(task.id));
}

QDate resetDayOf(const ProductivityStatsInput& input)
{
    return input.resetAt ? input.resetAt->date() : QDate();
}

QList<CompletionEvent> eventsOf(const ProductivityStatsInput& input, const TaskIndex& taskIndex)
{
    const QDate resetDay = resetDayOf(input);
    QList<CompletionEvent> events;
    events.reserve(input.tasks.size() + input.recurring.size());
    for (int i = 0; i < input.tasks.size(); ++i) {
        const TaskEntry& task = input.tasks[i];
        if (isOwnCompletion(task, input, resetDay))
            events.append({&*task.completedAt, wallClockKey(*task.completedAt), task.completedAt->date(), i, &task.projectId,
                           &task.id});
    }
    // The advances of one task share one text of its id (see LoggedCompletions), so
    // each id is looked up by its characters once and found by its address after.
    BorrowedTextAddressMap<int> indexOfIdText;
    for (const RecurringCompletion& advance : input.recurring) {
        const QDate day = advance.at.date();
        if (!countsAfterReset(advance.at, day, input.resetAt, resetDay))
            continue;
        int index = -1;
        if (advance.taskId) {
            if (const int* known = indexOfIdText.find(*advance.taskId)) {
                index = *known;
            } else {
                const int* found = taskIndex.find(*advance.taskId);
                index = found ? *found : -1;
                indexOfIdText.insert(*advance.taskId, index);
            }
        }
        // An advance without a project of its own counts under its visible task's.
        const std::optional<QString>* projectId =
            !advance.projectId && index >= 0 ? &input.tasks[index].projectId : &advance.projectId;
        events.append({&advance.at, wallClockKey(advance.at), day, index, projectId, advance.taskId ? &*advance.taskId : nullptr});
    }
    return events;
}

struct KeyedRef
{
    qint64 key;
    int taskIndex;
    const QDateTime* at;
};

// The visible tasks, shared by every list of one snapshot (the list itself is not copied).
using SharedTasks = std::shared_ptr<const QList<TaskEntry>>;

QList<CompletedTaskRef> toRefs(QList<KeyedRef> keyed, const SharedTasks& tasks)
{
    std::stable_sort(keyed.begin(), keyed.end(), [](const KeyedRef& a, const KeyedRef& b) { return a.key > b.key; });
    QList<CompletedTaskRef> refs;
    refs.reserve(keyed.size());
    for (const KeyedRef& ref : keyed)
        refs.append({tasks, ref.taskIndex, *ref.at});
    return refs;
}

// Each listed task once, at its latest completion that passes `accept`.
template<typename Accept>
QList<CompletedTaskRef> resolveCompleted(const QList<CompletionEvent>& events, int taskCount, const SharedTasks& tasks,
                                         Accept accept)
{
    QList<int> placeOf(taskCount, -1);
    QList<KeyedRef> keyed;
    for (const CompletionEvent& event : events) {
        if (event.taskIndex < 0 || !accept(event))
            continue;
        int& place = placeOf[event.taskIndex];
        if (place < 0) {
            place = static_cast<int>(keyed.size());
            keyed.append({event.key, event.taskIndex, event.at});
        } else if (event.key > keyed[place].key) {
            keyed[place].key = event.key;
            keyed[place].at = event.at;
        }
    }
    return toRefs(std::move(keyed), tasks);
}

// Places by a number (a day, a day and a task) in one flat table: a calculation
// meets tens of thousands of them, and a node-based hash allocated as it filled.
class PlaceByKey
{
public:
    explicit PlaceByKey(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < expected * 2)
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
    }

    // The place kept for `key`; a key not seen yet keeps `place` and gives -1.
    int findOrAdd(qint64 key, int place)
    {
        if ((m_size + 1) * 2 > m_slots.size())
            grow();
        Slot& slot = slotFor(key);
        if (slot.place >= 0)
            return slot.place;
        slot = {key, place};
        ++m_size;
        return -1;
    }

    // The place kept for `key`, or -1.
    int find(qint64 key) const { return const_cast<PlaceByKey*>(this)->slotFor(key).place; }

private:
    struct Slot
    {
        qint64 key = 0;
        int place = -1;
    };

    // The slot holding `key`, or the free one where it would go.
    Slot& slotFor(qint64 key)
    {
        quint64 hash = quint64(key) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
        for (size_t at = size_t(hash) & m_mask;; at = (at + 1) & m_mask) {
            Slot& slot = m_slots[at];
            if (slot.place < 0 || slot.key == key)
                return slot;
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.place >= 0)
                slotFor(slot.key) = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_size = 0;
};

// The rows with the highest counts, ties in their given order. Sorted by reference:
// only the rows kept are copied.
template<typename Row>
QList<Row> topRows(const QList<Row>& rows)
{
    std::vector<const Row*> order;
    order.reserve(size_t(rows.size()));
    for (const Row& row : rows)
        order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) { return a->count > b->count; });
    const size_t kept = std::min(order.size(), size_t(ProductivityStatsService::kTopCount));
    QList<Row> top;
    top.reserve(qsizetype(kept));
    for (size_t i = 0; i < kept; ++i)
        top.append(*order[i]);
    return top;
}

} // namespace

QDate ProductivityStatsService::weekStart(const QDate& day, int firstDayOfWeek)
{
    const int offset = ((day.dayOfWeek() - firstDayOfWeek) % 7 + 7) % 7;
    return day.addDays(-offset);
}

ProductivityStats ProductivityStatsService::calculate(const ProductivityStatsInput& input)
{
    ProductivityStats stats;
    const QDate today = input.now.date();
    const QDate weekStartDay = weekStart(today, input.firstDayOfWeek);

    QHash<QString, QString> projectNames;
    for (const ProjectEntry& project : input.projects)
        projectNames.insert(project.id, project.name);
    TaskIndex taskIndex(size_t(input.tasks.size()));
    for (int i = 0; i < input.tasks.size(); ++i)
        taskIndex.tryEmplace(input.tasks[i].id, i);

    const QList<CompletionEvent> events = eventsOf(input, taskIndex);

    // Each day met gets a slot, found once per event: the counts and the lists by day
    // are kept by slot. Counts take every event; the lists show each visible task once.
    PlaceByKey slotOfDay(512); // by Julian day
    QList<QDate> dayOfSlot;
    QList<int> countOfDay;
    std::vector<int> daySlotOfEvent(size_t(events.size()));
    const auto countOn = [&](const QDate& day) {
        const int slot = slotOfDay.find(day.toJulianDay());
        return slot < 0 ? 0 : countOfDay[slot];
    };
    // Project slots: 0 for no project, then each id in order of first completion.
    FlatStringMap<int> projectSlots(64); // keyed by ids in the input
    QList<const std::optional<QString>*> projectOrder;
    QList<int> projectCounts;
    int noProjectSlot = -1;
    const auto projectSlotOf = [&](const std::optional<QString>* projectId) {
        int slot = -1;
        if (!*projectId) {
            slot = noProjectSlot;
        } else if (const int* found = projectSlots.find(**projectId)) {
            slot = *found;
        }
        if (slot < 0) {
            slot = static_cast<int>(projectOrder.size());
            projectOrder.append(projectId);
            projectCounts.append(0);
            if (*projectId)
                projectSlots.tryEmplace(**projectId, slot);
            else
                noProjectSlot = slot;
        }
        return slot;
    };
    // Label slots in order of first completion, counted by slot.
    std::unordered_map<QString, int, StringKeyHash, StringKeyEqual> labelSlots;
    QStringList labelOrder;
    QList<int> labelCounts;
    // The tasks' label lists share the text of each name: found by address first.
    BorrowedTextAddressMap<int> labelSlotAt;
    const auto labelSlotOf = [&](const QString& name) {
        if (const int* known = labelSlotAt.find(name))
            return *known;
        const auto [slot, added] = labelSlots.try_emplace(name, static_cast<int>(labelOrder.size()));
        if (added) {
            labelOrder.append(name);
            labelCounts.append(0);
        }
        labelSlotAt.insert(name, slot->second);
        return slot->second;
    };
    const auto countLabels = [&](const QStringList& names, QList<int>* slotsSeen) {
        for (const QString& name : names) {
            const int slot = labelSlotOf(name);
            ++labelCounts[slot];
            if (slotsSeen)
                slotsSeen->append(slot);
        }
    };
    // Label lists by visible task, found once for all events.
    QList<const QStringList*> labelsOfTask(input.tasks.size(), nullptr);
    for (auto it = input.labelNames.cbegin(); it != input.labelNames.cend(); ++it) {
        if (const int* found = taskIndex.find(it.key()))
            labelsOfTask[*found] = &it.value();
    }
    // A visible task's project and label slots, worked out at its first event: a
    // task completes many times over a year of advances, and looking its names up
    // by text each time was most of a recalculation.
    std::vector<int> projectSlotOfTask(size_t(input.tasks.size()), -1);
    std::vector<QList<int>> labelSlotsOfTask(size_t(input.tasks.size()));
    std::vector<bool> labelsKnown(size_t(input.tasks.size()), false);
    for (qsizetype e = 0; e < events.size(); ++e) {
        const CompletionEvent& event = events[e];
        int day = slotOfDay.findOrAdd(event.day.toJulianDay(), int(dayOfSlot.size()));
        if (day < 0) {
            day = int(dayOfSlot.size());
            dayOfSlot.append(event.day);
            countOfDay.append(0);
        }
        ++countOfDay[day];
        daySlotOfEvent[size_t(e)] = day;
        if (event.day >= weekStartDay)
            ++stats.completedThisWeek;
        const bool ownProject = event.taskIndex >= 0 && event.projectId == &input.tasks[event.taskIndex].projectId;
        int slot = ownProject ? projectSlotOfTask[size_t(event.taskIndex)] : -1;
        if (slot < 0) {
            slot = projectSlotOf(event.projectId);
            if (ownProject)
                projectSlotOfTask[size_t(event.taskIndex)] = slot;
        }
        ++projectCounts[slot];
        if (event.taskIndex >= 0) {
            const size_t task = size_t(event.taskIndex);
            if (labelsKnown[task]) {
                for (const int label : std::as_const(labelSlotsOfTask[task]))
                    ++labelCounts[label];
            } else if (const QStringList* labels = labelsOfTask[task]) {
                countLabels(*labels, &labelSlotsOfTask[task]);
                labelsKnown[task] = true;
            } else {
                labelsKnown[task] = true;
            }
        } else if (event.taskId) {
            // A task that is gone from the lists still counts under its labels.
            if (const auto found = input.labelNames.constFind(*event.taskId); found != input.labelNames.cend())
                countLabels(*found, nullptr);
        }
    }
    stats.completedToday = countOn(today);

    // Sorted as keys and places, then copied once: moving whole rows about while
    // sorting them cost as much as the rest of the overdue list.
    std::vector<std::pair<qint64, int>> overdue;
    for (int i = 0; i < input.tasks.size(); ++i) {
        const TaskEntry& task = input.tasks[i];
        if (!task.isCompleted && task.dueDate && task.dueDate->date() < today)
            overdue.emplace_back(wallClockKey(*task.dueDate), i);
    }
    std::stable_sort(overdue.begin(), overdue.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    stats.overdueTasks.reserve(qsizetype(overdue.size()));
    for (const auto& [key, index] : overdue)
        stats.overdueTasks.append(input.tasks[index]);
    stats.overdueCount = static_cast<int>(stats.overdueTasks.size());

    const SharedTasks shared = std::make_shared<const QList<TaskEntry>>(input.tasks);
    const int taskCount = static_cast<int>(input.tasks.size());
    stats.completedTodayTasks = resolveCompleted(events, taskCount, shared,
                                                 [&](const CompletionEvent& event) { return event.day == today; });
    stats.completedThisWeekTasks = resolveCompleted(events, taskCount, shared,
                                                    [&](const CompletionEvent& event) { return event.day >= weekStartDay; });

    // Per day, each task once at its latest time that day.
    std::vector<QList<KeyedRef>> keyedByDay(dayOfSlot.size());
    PlaceByKey placeOf(size_t(events.size()));
    for (qsizetype e = 0; e < events.size(); ++e) {
        const CompletionEvent& event = events[e];
        if (event.taskIndex < 0)
            continue;
        QList<KeyedRef>& refs = keyedByDay[size_t(daySlotOfEvent[size_t(e)])];
        const qint64 dayTask = event.day.toJulianDay() * input.tasks.size() + event.taskIndex;
        const int place = placeOf.findOrAdd(dayTask, static_cast<int>(refs.size()));
        if (place < 0) {
            refs.append({event.key, event.taskIndex, event.at});
        } else if (event.key > refs[place].key) {
            refs[place].key = event.key;
            refs[place].at = event.at;
        }
    }
    stats.completedByDay.reserve(qsizetype(keyedByDay.size()));
    for (size_t slot = 0; slot < keyedByDay.size(); ++slot) {
        if (!keyedByDay[slot].isEmpty())
            stats.completedByDay.insert(dayOfSlot[qsizetype(slot)], toRefs(std::move(keyedByDay[slot]), shared));
    }

    const int rangeDays = std::max(input.rangeDays, 1);
    for (int back = rangeDays - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        stats.daily.append({day, countOn(day)});
    }
    // 52 whole weeks before the current one, up to today.
    for (QDate day = weekStartDay.addDays(-364); day <= today; day = day.addDays(1))
        stats.heatmap.append({day, countOn(day)});

    QList<ProjectCompletedStat> projects;
    for (int slot = 0; slot < projectOrder.size(); ++slot) {
        const std::optional<QString>& projectId = *projectOrder[slot];
        const QString name = !projectId ? inboxName() : projectNames.value(*projectId, unknownProjectName());
        projects.append({projectId, name, projectCounts[slot]});
    }
    stats.topProjects = topRows(projects);
    QList<LabelCompletedStat> labels;
    for (int slot = 0; slot < labelOrder.size(); ++slot)
        labels.append({labelOrder[slot], labelCounts[slot]});
    stats.topLabels = topRows(labels);

    // The same days as calculateStreak: those of the counted events.
    for (QDate day = today; slotOfDay.find(day.toJulianDay()) >= 0; day = day.addDays(-1))
        ++stats.streak;
    return stats;
}

int ProductivityStatsService::calculateStreak(const ProductivityStatsInput& input)
{
    const QDate resetDay = resetDayOf(input);
    QSet<QDate> days;
    for (const TaskEntry& task : input.tasks) {
        if (isOwnCompletion(task, input, resetDay))
            days.insert(task.completedAt->date());
    }
    for (const RecurringCompletion& advance : input.recurring) {
        const QDate day = advance.at.date();
        if (countsAfterReset(advance.at, day, input.resetAt, resetDay))
            days.insert(day);
    }
    int streak = 0;
    for (QDate day = input.now.date(); days.contains(day); day = day.addDays(-1))
        ++streak;
    return streak;
}

} // namespace korvane
