/*
 * Turns database queries into live member lists and derives from them the signed-in user's role
 * and the right to edit. The chain runs one way: membership rows become members, members and the
 * project row become a role, and the role becomes a yes or no. Each derived value keeps its
 * sources alive, recomputes when they signal a change, and is set again only when its result
 * differs.
 */
#include "features/members/application/project_member_providers.h"

#include "database/daos/members_dao.h"
#include "database/daos/project_dao.h"
#include "database/live_query.h"
#include "features/members/domain/member_role_rules.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "database/database_providers.h"

namespace korvane {

namespace {

// The role text goes through memberRoleFromText, so an unknown role reads as member. Without a
// profile row the e-mail, name and avatar stay unset, and the caller falls back to the user id.
ProjectMember memberOf(const ProjectMemberRow& row)
{
    ProjectMember member;
    member.id = row.member.id;
    member.projectId = row.member.projectId;
    member.userId = row.member.userId;
    member.role = memberRoleFromText(row.member.role);
    if (row.profile) {
        member.email = row.profile->email;
        member.displayName = row.profile->displayName;
        member.avatarUrl = row.profile->avatarUrl;
    }
    return member;
}

} // namespace

std::optional<MemberRole> myProjectRole(const QList<ProjectMember>& members,
                                        const std::optional<QString>& currentUserId)
{
    // An empty id is treated as signed out; otherwise it would match a row whose user id is empty.
    if (!currentUserId || currentUserId->isEmpty())
        return std::nullopt;
    for (const ProjectMember& member : members) {
        if (member.userId == *currentUserId)
            return member.role;
    }
    return std::nullopt;
}

const FamilyProvider<QString, LiveValue<QList<ProjectMember>>> projectMemberListProvider{
    "projectMemberListProvider", [](ProviderScope& scope, const QString& projectId) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        return deriveLiveValue<QList<ProjectMember>>(db->membersDao().watchProjectMembers(projectId),
                                                     [](const QList<ProjectMemberRow>& rows) {
                                                         QList<ProjectMember> members;
                                                         for (const ProjectMemberRow& row : rows)
                                                             members << memberOf(row);
                                                         return members;
                                                     });
    }};

const FamilyProvider<QString, LiveValue<std::optional<MemberRole>>> myProjectRoleProvider{
    "myProjectRoleProvider", [](ProviderScope& scope, const QString& projectId) {
        auto members = projectMemberListProvider.watch(scope, projectId);
        auto project = scope.read(databaseProvider)->projectDao().watchById(projectId);
        auto result = std::make_shared<LiveValue<std::optional<MemberRole>>>();
        LiveValue<std::optional<MemberRole>>* target = result.get();
        LiveValue<QList<ProjectMember>>* memberList = members.get();
        LiveQuery<std::optional<ProjectEntry>>* projectRow = project.get();
        // Known once both the memberships and the project's creator are read.
        auto update = [target, memberList, projectRow] {
            // With only the memberships read, a creator who has no row would briefly look like an
            // outsider, so nothing is published until both are there.
            if (!memberList->value().hasData() || !projectRow->value().hasData())
                return;
            // Read but absent is not the same as loading: without a project row the creator is
            // unknown, and the membership role alone decides.
            const std::optional<ProjectEntry>& row = projectRow->value().value();
            const std::optional<QString> userId = currentUserId();
            const std::optional<MemberRole> role =
                projectRoleOf(userId, row ? row->userId : std::nullopt, myProjectRole(memberList->value().value(), userId));
            // The first result is published even when it is "no role", because until then the
            // target holds no data and readers would go on seeing it as loading.
            if (!target->value().hasData() || target->value().value() != role)
                target->setValue(AsyncValue<std::optional<MemberRole>>::data(role));
        };
        QObject::connect(memberList, &LiveValueBase::changed, target, update);
        QObject::connect(projectRow, &LiveQueryBase::changed, target, update);
        // The update lambda uses raw pointers to both sources; handing them to the result keeps
        // them valid as long as it can run.
        result->keepAlive(std::move(members));
        result->keepAlive(std::move(project));
        update();
        return result;
    }};

const FamilyProvider<QString, LiveValue<bool>> canEditProjectProvider{
    "canEditProjectProvider", [](ProviderScope& scope, const QString& projectId) {
        auto role = myProjectRoleProvider.watch(scope, projectId);
        auto result = std::make_shared<LiveValue<bool>>();
        LiveValue<bool>* target = result.get();
        LiveValue<std::optional<MemberRole>>* myRole = role.get();
        // Loading and failures read as "cannot edit", never as a pending state.
        auto update = [target, myRole] {
            // The outer value is the load state, the inner one the optional role. A loaded "no
            // role" fails the second test, so the dereference in the third is reached only with a
            // role present.
            const bool editable =
                myRole->value().hasData() && myRole->value().value() && *myRole->value().value() != MemberRole::Viewer;
            if (!target->value().hasData() || target->value().value() != editable)
                target->setValue(AsyncValue<bool>::data(editable));
        };
        QObject::connect(myRole, &LiveValueBase::changed, target, update);
        result->keepAlive(std::move(role));
        // Run once by hand, so the value is true or false from the start without waiting for a
        // change signal.
        update();
        return result;
    }};

} // namespace korvane
