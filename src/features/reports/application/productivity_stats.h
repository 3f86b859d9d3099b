#pragma once

#include "database/tables/projects_table.h"
#include "database/tables/tasks_table.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvane {

// A listed completion. The rows stay in the snapshot's one shared task list:
// copying whole rows for every day of a year of work would dominate a recalculation.
struct CompletedTaskRef
{
    std::shared_ptr<const QList<TaskEntry>> tasks;
    int index = 0;
    QDateTime completedAt;

    const TaskEntry& task() const { return tasks->at(index); }
    // The same completion of the same row, whichever snapshot holds it.
    bool operator==(const CompletedTaskRef& other) const
    {
        return completedAt == other.completedAt && task() == other.task();
    }
};

struct DailyCompletedStat
{
    QDate day;
    int count = 0;
    bool operator==(const DailyCompletedStat&) const = default;
};

struct ProjectCompletedStat
{
    std::optional<QString> projectId; // none: tasks without a project
    QString name;
    int count = 0;
    bool operator==(const ProjectCompletedStat&) const = default;
};

struct LabelCompletedStat
{
    QString name;
    int count = 0;
    bool operator==(const LabelCompletedStat&) const = default;
};

// One advance of a recurring task: it counts as a completion while the task stays open.
struct RecurringCompletion
{
    QDateTime at;
    std::optional<QString> taskId;
    std::optional<QString> projectId; // none: the visible task's project, if the task is visible
};

// What the statistics tab shows, computed in one go.
struct ProductivityStats
{
    int completedToday = 0;
    int completedThisWeek = 0;
    int overdueCount = 0;
    int streak = 0;
    QList<DailyCompletedStat> daily;
    QList<DailyCompletedStat> heatmap;
    QList<ProjectCompletedStat> topProjects;
    QList<LabelCompletedStat> topLabels;
    QList<CompletedTaskRef> completedTodayTasks;
    QList<CompletedTaskRef> completedThisWeekTasks;
    QList<TaskEntry> overdueTasks;
    QHash<QDate, QList<CompletedTaskRef>> completedByDay;
    bool operator==(const ProductivityStats&) const = default;
};

// Everything one calculation reads.
struct ProductivityStatsInput
{
    int firstDayOfWeek = 1; // ISO weekday
    QDateTime now;
    int rangeDays = 7;
    std::optional<QDateTime> resetAt;
    QList<TaskEntry> tasks;                  // visible tasks, completed ones included
    QList<ProjectEntry> projects;            // active projects
    QHash<QString, QStringList> labelNames;  // task id → label names
    QList<RecurringCompletion> recurring;
    // Completed tasks whose latest completion was someone else's (shared projects):
    // the statistics count the signed-in user's own work only.
    QSet<QString> completedByOthers;
};

class ProductivityStatsService
{
public:
    static constexpr int kTopCount = 5;
    // Names shown for completions without a project and for a project that is gone.
    static QString inboxName() { return QStringLiteral("Входящие"); }
    static QString unknownProjectName() { return QStringLiteral("Проект"); }

    static ProductivityStats calculate(const ProductivityStatsInput& input);
    static int calculateStreak(const ProductivityStatsInput& input);
    // The first day of the week that `day` is in.
    static QDate weekStart(const QDate& day, int firstDayOfWeek);
};

} // namespace korvane
