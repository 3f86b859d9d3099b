/*
 * Turns a text filter into a live list of matching open tasks. watch() parses the text once and
 * runs matching() over the open tasks; matching() collects project names, labels and the user id
 * up front, so the evaluator can then judge each task from memory.
 */
#include "features/tasks/application/filter_query_matcher.h"

#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "shared/util/best_effort.h"

#include <QHash>
#include <QSet>

namespace korvane {

LiveTaskList FilterQueryMatcher::watch(const QString& text, std::function<QDate()> today)
{
    const FilterQuery query = m_parser.parse(text);
    // Label and project names are matched too, so their tables are watched with the tasks.
    const QSet<QString> tables{m_db.tasks().actualTableName(), m_db.labels().actualTableName(),
                               m_db.taskLabels().actualTableName(), m_db.projects().actualTableName()};
    // The callback keeps this, so the matcher must outlive the list. It asks for today on each
    // run, so a run after midnight uses the new date.
    return m_db.watch<QList<TaskEntry>>(tables, [this, query, today = std::move(today)] {
        return matching(query, m_db.taskDao().allOpen(true), today());
    });
}

QList<TaskEntry> FilterQueryMatcher::matching(const FilterQuery& query, const QList<TaskEntry>& tasks, const QDate& today)
{
    QStringList taskIds;
    QStringList projectIds;
    for (const TaskEntry& task : tasks) {
        taskIds.append(task.id);
        if (task.projectId)
            projectIds.append(*task.projectId);
    }
    // Tasks often share a project, and each needs looking up only once.
    projectIds.removeDuplicates();
    QHash<QString, QString> projectNames;
    for (const ProjectEntry& project : m_db.projectDao().findByIds(projectIds))
        projectNames.insert(project.id, project.name);
    const QHash<QString, QList<LabelEntry>> labels = m_db.taskDao().labelsForTasks(taskIds);
    // Failing to get the user counts as having none, so the filter still runs.
    const std::optional<QString> userId = tryBestEffortSync([] { return currentUserId(); }).value_or(std::nullopt);

    QList<TaskEntry> kept;
    for (const TaskEntry& task : tasks) {
        QStringList labelNames;
        for (const LabelEntry& label : labels.value(task.id))
            labelNames.append(label.name);
        // Stays empty both for a task without a project and for a project whose row was not found.
        std::optional<QString> projectName;
        if (task.projectId && projectNames.contains(*task.projectId))
            projectName = projectNames.value(*task.projectId);
        if (m_evaluator.matches(query, task, userId, labelNames, projectName, today))
            kept.append(task);
    }
    return kept;
}

} // namespace korvane
