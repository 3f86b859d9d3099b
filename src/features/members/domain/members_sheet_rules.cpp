/*
 * Decides what the members panel shows and offers to a given viewer, using the shared role rules.
 * The same viewer data answers whether the add controls appear and which rows can be edited.
 */
#include "features/members/domain/members_sheet_rules.h"

#include "features/members/domain/member_role_rules.h"

namespace korvane {

std::optional<MemberRole> MembersViewer::projectRole() const
{
    return projectRoleOf(userId, projectOwner, role);
}

bool canManageMembers(const MembersViewer& viewer)
{
    return managesMembers(viewer.projectRole());
}

bool isMemberEditable(const ProjectMember& member, const MembersViewer& viewer)
{
    // The creator is matched by id as well as by role, because their membership row may carry a
    // lesser role.
    if (!canManageMembers(viewer) || member.role == MemberRole::Owner || member.userId == viewer.userId
        || member.userId == viewer.projectOwner)
        return false;
    if (member.role == MemberRole::Admin)
        return viewer.projectRole() == MemberRole::Owner;
    return true;
}

QList<ProjectMember> membersWithOwner(const QList<ProjectMember>& members, const QString& projectId,
                                      const std::optional<QString>& ownerUserId, const OwnerProfile& ownerProfile)
{
    if (!ownerUserId || ownerUserId->isEmpty())
        return members;
    for (const ProjectMember& member : members) {
        // An existing row for the owner is left as it is, with its own role and place.
        if (member.userId == *ownerUserId)
            return members;
    }
    ProjectMember owner;
    // The prefix sets this id apart from a membership row's id: user 42 gets "owner:42".
    owner.id = QStringLiteral("owner:") + *ownerUserId;
    owner.projectId = projectId;
    owner.userId = *ownerUserId;
    owner.role = MemberRole::Owner;
    owner.email = ownerProfile.email;
    owner.displayName = ownerProfile.displayName;
    owner.avatarUrl = ownerProfile.avatarUrl;
    QList<ProjectMember> shown{owner};
    shown.append(members);
    return shown;
}

QList<MemberRole> assignableRoles()
{
    return {MemberRole::Admin, MemberRole::Member, MemberRole::Viewer};
}

} // namespace korvane
