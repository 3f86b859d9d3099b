#pragma once

#include "database/daos/project_member_row.h"
#include "database/tables/projects_table.h"
#include "features/members/domain/project_member.h"
#include "features/projects/domain/project_dashboard_stats.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <memory>
#include <optional>

namespace korvane {

class ProjectController;

using ProjectList = QList<ProjectEntry>;

// Not archived, by sort order, then name; kept for the scope's life.
extern const Provider<std::shared_ptr<LiveValue<ProjectList>>> projectsProvider;
// Archived, most recently changed first.
extern const Provider<std::shared_ptr<LiveValue<ProjectList>>> archivedProjectsProvider;
// An active project by id (none for an archived one), following projectsProvider.
extern const FamilyProvider<QString, LiveValue<std::optional<ProjectEntry>>> projectByIdProvider;
// Any project by id, archived ones included.
extern const FamilyProvider<QString, LiveValue<std::optional<ProjectEntry>>> projectDetailProvider;
extern const Provider<std::shared_ptr<ProjectController>> projectControllerProvider;
// The project's live tasks, completed ones included, in the open-task order. Kept
// current from the in-memory index of visible tasks: a write re-tests only the
// tasks it touched instead of reading the whole project again.
extern const FamilyProvider<QString, LiveValue<QList<TaskEntry>>> projectTasksProvider;
// Live progress figures of a project.
extern const FamilyProvider<QString, LiveValue<ProjectDashboardStats>> projectDashboardStatsProvider;

// Every membership, by project; for lists that show many projects' rights at once.
extern const Provider<std::shared_ptr<LiveValue<QList<ProjectMemberRow>>>> allProjectMembersProvider;
// The rows of one project out of a list of memberships.
QList<ProjectMemberRow> membersOf(const QList<ProjectMemberRow>& all, const QString& projectId);

// The project's members, oldest first.
extern const FamilyProvider<QString, LiveValue<QList<ProjectMemberRow>>> projectMembersProvider;

// The user's role in a project by the one rule (projectRoleOf in member_role_rules.h:
// the creator is the owner whatever a row says), over its stored membership rows;
// none when signed out or not in the project.
std::optional<MemberRole> projectRoleOf(const std::optional<QString>& userId, const std::optional<QString>& creatorId,
                                        const QList<ProjectMemberRow>& members);
// The members' editing rule (member_role_rules.h) over stored membership rows; the
// call sites read "cannot edit" while the memberships load.
bool canEditProject(const ProjectEntry& project, const QList<ProjectMemberRow>& members,
                    const std::optional<QString>& userId);

} // namespace korvane
