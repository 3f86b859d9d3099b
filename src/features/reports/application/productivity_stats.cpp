#include "features/reports/application/productivity_stats.h"

#include <algorithm>

namespace korvane {

namespace {

struct CompletionEvent
{
    QDateTime at;
    QDate day;
    std::optional<QString> projectId;
    std::optional<QString> taskId;
};

// Hash key of a project id; none (no project) gets a key no id can have.
QString projectKey(const std::optional<QString>& projectId)
{
    return projectId ? QStringLiteral("p:") + *projectId : QStringLiteral("-");
}

bool countsAfterReset(const QDateTime& at, const std::optional<QDateTime>& resetAt)
{
    return !resetAt || at >= *resetAt;
}

bool isOwnCompletion(const TaskEntry& task, const ProductivityStatsInput& input)
{
    return task.isCompleted && task.completedAt && countsAfterReset(*task.completedAt, input.resetAt)
        && !input.completedByOthers.contains(task.id);
}

QList<CompletionEvent> eventsOf(const ProductivityStatsInput& input)
{
    QList<CompletionEvent> events;
    events.reserve(input.tasks.size() + input.recurring.size());
    for (const TaskEntry& task : input.tasks) {
        if (isOwnCompletion(task, input))
            events.append({*task.completedAt, task.completedAt->date(), task.projectId, task.id});
    }
    for (const RecurringCompletion& advance : input.recurring) {
        if (countsAfterReset(advance.at, input.resetAt))
            events.append({advance.at, advance.at.date(), advance.projectId, advance.taskId});
    }
    return events;
}

void sortNewestFirst(QList<CompletedTaskRef>& refs)
{
    std::stable_sort(refs.begin(), refs.end(),
                     [](const CompletedTaskRef& a, const CompletedTaskRef& b) { return a.completedAt > b.completedAt; });
}

// Each listed task once, at its latest completion that passes `accept`.
template<typename Accept>
QList<CompletedTaskRef> resolveCompleted(const QList<CompletionEvent>& events,
                                         const QHash<QString, const TaskEntry*>& tasks, Accept accept)
{
    QHash<QString, qsizetype> placeOf;
    QList<CompletedTaskRef> refs;
    for (const CompletionEvent& event : events) {
        if (!event.taskId || !accept(event))
            continue;
        const auto task = tasks.constFind(*event.taskId);
        if (task == tasks.cend())
            continue;
        const auto place = placeOf.constFind(*event.taskId);
        if (place == placeOf.cend()) {
            placeOf.insert(*event.taskId, refs.size());
            refs.append({**task, event.at});
        } else if (event.at > refs[*place].completedAt) {
            refs[*place].completedAt = event.at;
        }
    }
    sortNewestFirst(refs);
    return refs;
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

    const QList<CompletionEvent> events = eventsOf(input);

    // Counts take every event; the lists below show each visible task once.
    QHash<QDate, int> countsByDay;
    QHash<QString, int> projectCounts;
    QHash<QString, int> labelCounts;
    QList<std::optional<QString>> projectOrder;
    QStringList labelOrder;
    for (const CompletionEvent& event : events) {
        ++countsByDay[event.day];
        if (event.day >= weekStartDay)
            ++stats.completedThisWeek;
        auto projectCount = projectCounts.find(projectKey(event.projectId));
        if (projectCount == projectCounts.end()) {
            projectCounts.insert(projectKey(event.projectId), 1);
            projectOrder.append(event.projectId);
        } else {
            ++*projectCount;
        }
        if (event.taskId) {
            const auto labels = input.labelNames.constFind(*event.taskId);
            if (labels != input.labelNames.cend()) {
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
        }
    }
    stats.completedToday = countsByDay.value(today);

    for (const TaskEntry& task : input.tasks) {
        if (!task.isCompleted && task.dueDate && task.dueDate->date() < today)
            stats.overdueTasks.append(task);
    }
    std::stable_sort(stats.overdueTasks.begin(), stats.overdueTasks.end(),
                     [](const TaskEntry& a, const TaskEntry& b) { return *a.dueDate < *b.dueDate; });
    stats.overdueCount = static_cast<int>(stats.overdueTasks.size());

    QHash<QString, const TaskEntry*> tasksById;
    tasksById.reserve(input.tasks.size());
    for (const TaskEntry& task : input.tasks)
        tasksById.insert(task.id, &task);

    stats.completedTodayTasks
        = resolveCompleted(events, tasksById, [&](const CompletionEvent& event) { return event.day == today; });
    stats.completedThisWeekTasks
        = resolveCompleted(events, tasksById, [&](const CompletionEvent& event) { return event.day >= weekStartDay; });

    QHash<QDate, QHash<QString, qsizetype>> placeByDay;
    for (const CompletionEvent& event : events) {
        if (!event.taskId)
            continue;
        const auto task = tasksById.constFind(*event.taskId);
        if (task == tasksById.cend())
            continue;
        QList<CompletedTaskRef>& refs = stats.completedByDay[event.day];
        QHash<QString, qsizetype>& places = placeByDay[event.day];
        const auto place = places.constFind(*event.taskId);
        if (place == places.cend()) {
            places.insert(*event.taskId, refs.size());
            refs.append({**task, event.at});
        } else if (event.at > refs[*place].completedAt) {
            refs[*place].completedAt = event.at;
        }
    }
    for (auto& refs : stats.completedByDay)
        sortNewestFirst(refs);

    const int rangeDays = std::max(input.rangeDays, 1);
    for (int back = rangeDays - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        stats.daily.append({day, countsByDay.value(day)});
    }
    // 52 whole weeks before the current one, up to today.
    for (QDate day = weekStartDay.addDays(-364); day <= today; day = day.addDays(1))
        stats.heatmap.append({day, countsByDay.value(day)});

    QList<ProjectCompletedStat> projects;
    for (const std::optional<QString>& projectId : projectOrder) {
        const QString name = !projectId ? inboxName() : projectNames.value(*projectId, unknownProjectName());
        projects.append({projectId, name, projectCounts.value(projectKey(projectId))});
    }
    stats.topProjects = topRows(projects);
    QList<LabelCompletedStat> labels;
    for (const QString& name : labelOrder)
        labels.append({name, labelCounts.value(name)});
    stats.topLabels = topRows(labels);

    stats.streak = calculateStreak(input);
    return stats;
}

int ProductivityStatsService::calculateStreak(const ProductivityStatsInput& input)
{
    QSet<QDate> days;
    for (const TaskEntry& task : input.tasks) {
        if (isOwnCompletion(task, input))
            days.insert(task.completedAt->date());
    }
    for (const RecurringCompletion& advance : input.recurring) {
        if (countsAfterReset(advance.at, input.resetAt))
            days.insert(advance.at.date());
    }
    int streak = 0;
    for (QDate day = input.now.date(); days.contains(day); day = day.addDays(-1))
        ++streak;
    return streak;
}

} // namespace korvane
