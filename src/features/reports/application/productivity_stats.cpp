#include "features/reports/application/productivity_stats.h"

#include "features/reports/application/string_key_hash.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korvane {

namespace {

using TaskIndex = std::unordered_map<QString, int, StringKeyHash>;

// Ordering key of a local time by its calendar fields: comparing QDateTime values
// converts both to UTC each time, which dominates a pass over tens of thousands of
// events. Only the repeated hour of an autumn clock change orders by wall clock.
qint64 wallKey(const QDateTime& at)
{
    return at.date().toJulianDay() * 86'400'000LL + at.time().msecsSinceStartOfDay();
}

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
            events.append({&*task.completedAt, wallKey(*task.completedAt), task.completedAt->date(), i, &task.projectId,
                           &task.id});
    }
    for (const RecurringCompletion& advance : input.recurring) {
        const QDate day = advance.at.date();
        if (!countsAfterReset(advance.at, day, input.resetAt, resetDay))
            continue;
        int index = -1;
        if (advance.taskId) {
            if (const auto found = taskIndex.find(*advance.taskId); found != taskIndex.end())
                index = found->second;
        }
        events.append({&advance.at, wallKey(advance.at), day, index, &advance.projectId,
                       advance.taskId ? &*advance.taskId : nullptr});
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

template<typename Row>
QList<Row> topRows(QList<Row> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.count > b.count; });
    if (rows.size() > ProductivityStatsService::kTopCount)
        rows.resize(ProductivityStatsService::kTopCount);
    return rows;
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
    TaskIndex taskIndex;
    taskIndex.reserve(input.tasks.size());
    for (int i = 0; i < input.tasks.size(); ++i)
        taskIndex.emplace(input.tasks[i].id, i);

    const QList<CompletionEvent> events = eventsOf(input, taskIndex);

    // Counts take every event; the lists below show each visible task once.
    QHash<QDate, int> countsByDay;
    countsByDay.reserve(400);
    // Project slots: 0 for no project, then each id in order of first completion.
    std::unordered_map<QString, int, StringKeyHash> projectSlots;
    QList<const std::optional<QString>*> projectOrder;
    QList<int> projectCounts;
    QHash<QString, int> labelCounts;
    QStringList labelOrder;
    int noProjectSlot = -1;
    // Label lists by visible task, found once for all events.
    QList<const QStringList*> labelsOfTask(input.tasks.size(), nullptr);
    for (auto it = input.labelNames.cbegin(); it != input.labelNames.cend(); ++it) {
        if (const auto found = taskIndex.find(it.key()); found != taskIndex.end())
            labelsOfTask[found->second] = &it.value();
    }
    for (const CompletionEvent& event : events) {
        ++countsByDay[event.day];
        if (event.day >= weekStartDay)
            ++stats.completedThisWeek;
        int slot = -1;
        if (!*event.projectId) {
            slot = noProjectSlot;
        } else if (const auto found = projectSlots.find(**event.projectId); found != projectSlots.end()) {
            slot = found->second;
        }
        if (slot < 0) {
            slot = static_cast<int>(projectOrder.size());
            projectOrder.append(event.projectId);
            projectCounts.append(0);
            if (*event.projectId)
                projectSlots.emplace(**event.projectId, slot);
            else
                noProjectSlot = slot;
        }
        ++projectCounts[slot];
        const QStringList* labels = nullptr;
        if (event.taskIndex >= 0) {
            labels = labelsOfTask[event.taskIndex];
        } else if (event.taskId) {
            // A task that is gone from the lists still counts under its labels.
            const auto found = input.labelNames.constFind(*event.taskId);
            labels = found == input.labelNames.cend() ? nullptr : &*found;
        }
        if (!labels)
            continue;
        for (const QString& name : *labels) {
            auto labelCount = labelCounts.find(name);
            if (labelCount == labelCounts.end()) {
                labelCounts.insert(name, 1);
                labelOrder.append(name);
            } else {
                ++*labelCount;
            }
        }
    }
    stats.completedToday = countsByDay.value(today);

    for (const TaskEntry& task : input.tasks) {
        if (!task.isCompleted && task.dueDate && task.dueDate->date() < today)
            stats.overdueTasks.append(task);
    }
    std::stable_sort(stats.overdueTasks.begin(), stats.overdueTasks.end(),
                     [](const TaskEntry& a, const TaskEntry& b) { return wallKey(*a.dueDate) < wallKey(*b.dueDate); });
    stats.overdueCount = static_cast<int>(stats.overdueTasks.size());

    const SharedTasks shared = std::make_shared<const QList<TaskEntry>>(input.tasks);
    const int taskCount = static_cast<int>(input.tasks.size());
    stats.completedTodayTasks = resolveCompleted(events, taskCount, shared,
                                                 [&](const CompletionEvent& event) { return event.day == today; });
    stats.completedThisWeekTasks = resolveCompleted(events, taskCount, shared,
                                                    [&](const CompletionEvent& event) { return event.day >= weekStartDay; });

    // Per day, each task once at its latest time that day.
    QHash<QDate, QList<KeyedRef>> keyedByDay;
    QHash<qint64, int> placeOf;
    placeOf.reserve(events.size());
    for (const CompletionEvent& event : events) {
        if (event.taskIndex < 0)
            continue;
        QList<KeyedRef>& refs = keyedByDay[event.day];
        const qint64 dayTask = event.day.toJulianDay() * input.tasks.size() + event.taskIndex;
        const auto place = placeOf.constFind(dayTask);
        if (place == placeOf.cend()) {
            placeOf.insert(dayTask, static_cast<int>(refs.size()));
            refs.append({event.key, event.taskIndex, event.at});
        } else if (event.key > refs[*place].key) {
            refs[*place].key = event.key;
            refs[*place].at = event.at;
        }
    }
    stats.completedByDay.reserve(keyedByDay.size());
    for (auto it = keyedByDay.begin(); it != keyedByDay.end(); ++it)
        stats.completedByDay.insert(it.key(), toRefs(std::move(it.value()), shared));

    const int rangeDays = std::max(input.rangeDays, 1);
    for (int back = rangeDays - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        stats.daily.append({day, countsByDay.value(day)});
    }
    // 52 whole weeks before the current one, up to today.
    for (QDate day = weekStartDay.addDays(-364); day <= today; day = day.addDays(1))
        stats.heatmap.append({day, countsByDay.value(day)});

    QList<ProjectCompletedStat> projects;
    for (int slot = 0; slot < projectOrder.size(); ++slot) {
        const std::optional<QString>& projectId = *projectOrder[slot];
        const QString name = !projectId ? inboxName() : projectNames.value(*projectId, unknownProjectName());
        projects.append({projectId, name, projectCounts[slot]});
    }
    stats.topProjects = topRows(projects);
    QList<LabelCompletedStat> labels;
    for (const QString& name : labelOrder)
        labels.append({name, labelCounts.value(name)});
    stats.topLabels = topRows(labels);

    // The same days as calculateStreak: those of the counted events.
    for (QDate day = today; countsByDay.contains(day); day = day.addDays(-1))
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
