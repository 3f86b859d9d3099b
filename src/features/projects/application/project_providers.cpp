#include "features/projects/application/project_providers.h"

#include "database/daos/members_dao.h"
#include "database/daos/project_dao.h"
#include "database/daos/section_dao.h"
#include "database/daos/task_dao.h"
#include "database/daos/task_list_change.h"
#include "features/auth/application/current_user.h"
#include "features/members/domain/member_role_rules.h"
#include "features/projects/application/project_controller.h"
#include "features/projects/domain/project_dashboard_tally.h"
#include "features/tasks/application/task_list_providers.h"
#include "database/database_providers.h"
#include "shared/util/turn_budget.h"

#include <QMetaObject>

#include <algorithm>

namespace korvane {

namespace {

// A project of more tasks is counted on the turns after its list came, this many
// between two looks at the turn's time (TurnBudget), so that no turn of the window
// counts all of them.
constexpr qsizetype kTasksCountedAtOnce = 4000;
constexpr qsizetype kTasksCountedPerStep = 250;

// Counted once both the project's tasks and its sections have arrived, again when its
// sections change or a new day begins; a change of a few tasks moves their figures only.
class DashboardStatsValue : public LiveValue<ProjectDashboardStats>
{
public:
    DashboardStatsValue(QString projectId, std::shared_ptr<LiveValue<QList<TaskEntry>>> tasks,
                        std::shared_ptr<LiveQuery<QList<SectionEntry>>> sections)
        : m_projectId(std::move(projectId))
        , m_tasks(std::move(tasks))
        , m_sections(std::move(sections))
    {
        QObject::connect(m_tasks.get(), &LiveValueBase::changed, this, [this] { followTasks(); });
        QObject::connect(m_sections.get(), &LiveQueryBase::changed, this, [this] { update(); });
        update();
    }

private:
    // A change of a few tasks moves their figures only; anything else counts again.
    void followTasks()
    {
        const auto* source = dynamic_cast<const TaskListChangeSource*>(m_tasks.get());
        // A change while the count is under way counts the new list from its start.
        if (!m_tally || m_counting || !source || source->lastChange().everything || !m_tally->isOf(QDate::currentDate())
            || !m_tasks->value().hasData()) {
            update();
            return;
        }
        for (const TaskListRowChange& step : source->lastChange().rows) {
            if (step.row)
                m_tally->count(*step.row);
            else
                m_tally->forget(step.taskId);
        }
        setValue(AsyncValue<ProjectDashboardStats>::data(m_tally->stats()));
    }

    void update()
    {
        m_tally.reset();
        m_counting.reset();
        ++m_countSerial;
        if (m_tasks->value().hasError() || m_sections->value().hasError()) {
            setValue(AsyncValue<ProjectDashboardStats>::error(m_tasks->value().hasError()
                                                                  ? m_tasks->value().errorMessage()
                                                                  : m_sections->value().errorMessage()));
            return;
        }
        if (!m_tasks->value().hasData() || !m_sections->value().hasData())
            return;
        m_tally.emplace(m_projectId, m_sections->value().value(), QDateTime::currentDateTime());
        const QList<TaskEntry>& tasks = m_tasks->value().value();
        if (tasks.size() <= kTasksCountedAtOnce) {
            m_tally->countAll(tasks);
            setValue(AsyncValue<ProjectDashboardStats>::data(m_tally->stats()));
            return;
        }
        // The list arrived on this turn, which made it: the count starts on the next.
        m_counting = Counting{tasks, 0};
        m_tally->reserve(tasks.size());
        countLaterFrom(m_countSerial);
    }

    void countLaterFrom(int serial)
    {
        QMetaObject::invokeMethod(this, [this, serial] { countStretch(serial); }, Qt::QueuedConnection);
    }

    // Counts the next stretch of the list; the figures are shown once all are counted.
    void countStretch(int serial)
    {
        if (serial != m_countSerial || !m_counting || !m_tally)
            return;
        const QList<TaskEntry>& tasks = m_counting->tasks;
        // A step at a time while the turn has time left: other stretches share it.
        do {
            const qsizetype end = std::min(tasks.size(), m_counting->next + kTasksCountedPerStep);
            m_tally->countUncounted(std::span<const TaskEntry>(tasks.constData() + m_counting->next, size_t(end - m_counting->next)));
            m_counting->next = end;
        } while (m_counting->next < tasks.size() && TurnBudget::hasTimeLeft());
        if (m_counting->next < tasks.size()) {
            countLaterFrom(serial);
            return;
        }
        m_counting.reset();
        setValue(AsyncValue<ProjectDashboardStats>::data(m_tally->stats()));
    }

    struct Counting
    {
        QList<TaskEntry> tasks; // shared with the list it was taken from
        qsizetype next = 0;
    };

    QString m_projectId;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_tasks;
    std::shared_ptr<LiveQuery<QList<SectionEntry>>> m_sections;
    // The figures counted task by task; none until tasks and sections are in.
    std::optional<ProjectDashboardTally> m_tally;
    // The big list being counted, while its count is under way.
    std::optional<Counting> m_counting;
    int m_countSerial = 0;
};

} // namespace

const Provider<std::shared_ptr<LiveValue<ProjectList>>> projectsProvider{
    "projectsProvider", [](ProviderScope& scope) { return passThrough(scope.read(projectDaoProvider)->watchActiveProjects()); }};

const Provider<std::shared_ptr<LiveValue<ProjectList>>> archivedProjectsProvider{
    "archivedProjectsProvider",
    [](ProviderScope& scope) { return passThrough(scope.read(projectDaoProvider)->watchArchivedProjects()); }};

const FamilyProvider<QString, LiveValue<std::optional<ProjectEntry>>> projectByIdProvider{
    "projectByIdProvider", [](ProviderScope& scope, const QString& id) {
        return deriveLiveValue<std::optional<ProjectEntry>>(
            scope.read(projectsProvider), [id](const ProjectList& projects) -> std::optional<ProjectEntry> {
                for (const ProjectEntry& project : projects) {
                    if (project.id == id)
                        return project;
                }
                return std::nullopt;
            });
    }};

const FamilyProvider<QString, LiveValue<std::optional<ProjectEntry>>> projectDetailProvider{
    "projectDetailProvider",
    [](ProviderScope& scope, const QString& id) { return passThrough(scope.read(projectDaoProvider)->watchById(id)); }};

const Provider<std::shared_ptr<ProjectController>> projectControllerProvider{
    "projectControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<ProjectController>(*scope.read(projectDaoProvider), [] { return currentUserId(); });
    }};

const FamilyProvider<QString, LiveValue<QList<TaskEntry>>> projectTasksProvider{
    "projectTasksProvider", [](ProviderScope& scope, const QString& projectId) -> std::shared_ptr<LiveValue<QList<TaskEntry>>> {
        // From the task rows in memory, as the inbox: the index of visible tasks (every
        // title lower-cased) is for search and filters, not for opening one project.
        return taskListWithCompletedProvider.watch(scope, TaskListQuery{TaskListScope::Project, projectId});
    }};

const FamilyProvider<QString, LiveValue<ProjectDashboardStats>> projectDashboardStatsProvider{
    "projectDashboardStatsProvider", [](ProviderScope& scope, const QString& projectId) {
        return std::make_shared<DashboardStatsValue>(projectId, projectTasksProvider.watch(scope, projectId),
                                                     scope.read(sectionDaoProvider)->watchByProject(projectId));
    }};

const FamilyProvider<QString, LiveValue<QList<ProjectMemberRow>>> projectMembersProvider{
    "projectMembersProvider", [](ProviderScope& scope, const QString& projectId) {
        return passThrough(scope.read(membersDaoProvider)->watchProjectMembers(projectId));
    }};

const Provider<std::shared_ptr<LiveValue<QList<ProjectMemberRow>>>> allProjectMembersProvider{
    "allProjectMembersProvider",
    [](ProviderScope& scope) { return passThrough(scope.read(membersDaoProvider)->watchAllProjectMembers()); }};

QList<ProjectMemberRow> membersOf(const QList<ProjectMemberRow>& all, const QString& projectId)
{
    QList<ProjectMemberRow> rows;
    for (const ProjectMemberRow& row : all) {
        if (row.member.projectId == projectId)
            rows.append(row);
    }
    return rows;
}

namespace {

// The role of the user's membership row among `members` (the first when several).
std::optional<MemberRole> membershipRoleIn(const QList<ProjectMemberRow>& members, const std::optional<QString>& userId)
{
    for (const ProjectMemberRow& row : members) {
        if (userId && row.member.userId == *userId)
            return memberRoleFromText(row.member.role);
    }
    return std::nullopt;
}

} // namespace

std::optional<MemberRole> projectRoleOf(const std::optional<QString>& userId, const std::optional<QString>& creatorId,
                                        const QList<ProjectMemberRow>& members)
{
    return projectRoleOf(userId, creatorId, membershipRoleIn(members, userId));
}

bool canEditProject(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
                    const std::optional<QString>& userId)
{
    return canEditProject(membershipRoleIn(members, userId), project.userId, userId);
}

} // namespace korvane
