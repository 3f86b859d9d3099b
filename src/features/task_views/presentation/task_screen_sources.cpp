#include "features/task_views/presentation/task_screen_sources.h"

#include "database/daos/members_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/task_dao.h"
#include "database/live_query.h"
#include "features/auth/application/current_user.h"
#include "features/display/application/display_providers.h"
#include "features/members/domain/member_display_name.h"
#include "features/tasks/application/task_detail_providers.h"
#include "database/database_providers.h"
#include "shared/providers/live_value.h"

#include <QTimer>

namespace korvane {

struct TaskScreenSources::Held
{
    std::shared_ptr<LiveValue<DisplayOptions>> options;
    std::shared_ptr<LiveQuery<QList<ProjectEntry>>> projects;
    // Project names by id, for the run of `projects` they were made from: every task
    // row looks its project up.
    QHash<QString, QString> projectNames;
    int projectNamesRun = -1;
    std::shared_ptr<LiveQuery<QHash<QString, QStringList>>> labels;
    std::shared_ptr<LiveValue<QHash<QString, CheckItemCounts>>> counts;
    std::shared_ptr<LiveQuery<QList<ProjectMemberRow>>> members;
    std::vector<std::shared_ptr<QObject>> followed;
};

TaskScreenSources::TaskScreenSources(ProviderScope& scope, const QString& displayKey, QObject* parent)
    : QObject(parent)
    , m_held(std::make_shared<Held>())
{
    m_held->options = displayOptionsProvider.watch(scope, displayKey);
    m_held->projects = scope.read(projectDaoProvider)->watchActiveProjects();
    m_held->labels = scope.read(taskDaoProvider)->watchAllTaskLabelNames();
    m_held->counts = scope.read(taskCheckItemCountsProvider);
    connect(m_held->options.get(), &LiveValueBase::changed, this, &TaskScreenSources::schedule);
    connect(m_held->projects.get(), &LiveQueryBase::changed, this, &TaskScreenSources::schedule);
    connect(m_held->labels.get(), &LiveQueryBase::changed, this, &TaskScreenSources::schedule);
    connect(m_held->counts.get(), &LiveValueBase::changed, this, &TaskScreenSources::schedule);
    m_held->members = scope.read(membersDaoProvider)->watchAllProjectMembers();
    connect(m_held->members.get(), &LiveQueryBase::changed, this, &TaskScreenSources::schedule);
}

std::optional<TaskTileAssignee> TaskScreenSources::assigneeOf(const TaskEntry& task) const
{
    if (!task.projectId || !task.assigneeUserId || !m_held->members->value().hasData())
        return std::nullopt;
    for (const ProjectMemberRow& row : m_held->members->value().value()) {
        if (row.member.projectId != *task.projectId || row.member.userId != *task.assigneeUserId)
            continue;
        TaskTileAssignee assignee;
        assignee.userId = row.member.userId;
        assignee.displayName = memberDisplayName(row.profile, row.member.userId, currentUserId());
        assignee.avatarUrl = row.profile ? row.profile->avatarUrl : std::nullopt;
        return assignee;
    }
    return std::nullopt;
}

void TaskScreenSources::follow(std::shared_ptr<LiveValueBase> value)
{
    connect(value.get(), &LiveValueBase::changed, this, &TaskScreenSources::schedule);
    m_held->followed.push_back(std::move(value));
}

void TaskScreenSources::follow(std::shared_ptr<LiveQueryBase> value)
{
    connect(value.get(), &LiveQueryBase::changed, this, &TaskScreenSources::schedule);
    m_held->followed.push_back(std::move(value));
}

void TaskScreenSources::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        Q_EMIT changed();
    });
}

bool TaskScreenSources::isReady() const
{
    return !m_held->options->value().isLoading() && !m_held->projects->value().isLoading()
        && !m_held->labels->value().isLoading() && !m_held->counts->value().isLoading()
        && !m_held->members->value().isLoading();
}

DisplayOptions TaskScreenSources::displayOptions() const
{
    const auto& value = m_held->options->value();
    return value.hasData() ? value.value() : DisplayOptions();
}

QList<ProjectEntry> TaskScreenSources::projects() const
{
    const auto& value = m_held->projects->value();
    return value.hasData() ? value.value() : QList<ProjectEntry>();
}

TaskLabelNames TaskScreenSources::labelNames() const
{
    const auto& value = m_held->labels->value();
    return value.hasData() ? value.value() : TaskLabelNames();
}

QHash<QString, CheckItemCounts> TaskScreenSources::checkCounts() const
{
    const auto& value = m_held->counts->value();
    return value.hasData() ? value.value() : QHash<QString, CheckItemCounts>();
}

std::optional<QString> TaskScreenSources::projectNameOf(const std::optional<QString>& projectId) const
{
    if (!projectId)
        return std::nullopt;
    const auto& value = m_held->projects->value();
    if (!value.hasData())
        return std::nullopt;
    if (m_held->projectNamesRun != m_held->projects->runCount()) {
        m_held->projectNames.clear();
        for (const ProjectEntry& project : value.value())
            m_held->projectNames.insert(project.id, project.name);
        m_held->projectNamesRun = m_held->projects->runCount();
    }
    const auto name = m_held->projectNames.constFind(*projectId);
    if (name == m_held->projectNames.cend())
        return std::nullopt;
    return *name;
}

ProjectNaming TaskScreenSources::projectNaming() const
{
    QHash<QString, QString> names;
    for (const ProjectEntry& project : projects())
        names.insert(project.id, project.name);
    return [names](const std::optional<QString>& id) {
        return id && names.contains(*id) ? names.value(*id) : QStringLiteral("Входящие");
    };
}

TaskRowContext TaskScreenSources::rowContext(const TaskLabelNames& labels) const
{
    TaskRowContext context;
    context.labelNames = labels;
    context.checkCounts = checkCounts();
    context.projectName = [this](const std::optional<QString>& id) { return projectNameOf(id); };
    context.assignee = [this](const TaskEntry& task) { return assigneeOf(task); };
    return context;
}

} // namespace korvane
