#include "features/members/domain/members_sheet_rules.h"

namespace korvane {

bool canManageMembers(const MembersViewer& viewer)
{
    if (!viewer.userId || viewer.userId->isEmpty())
        return false;
    return viewer.isCreator() || (viewer.role && isManagerRole(*viewer.role));
}

bool isMemberEditable(const ProjectMember& member, const MembersViewer& viewer)
{
    if (!canManageMembers(viewer) || member.role == MemberRole::Owner || member.userId == viewer.userId)
        return false;
    if (member.role == MemberRole::Admin)
        return viewer.role == MemberRole::Owner || viewer.isCreator();
    return true;
}

QList<ProjectMember> membersWithOwner(const QList<ProjectMember>& members, const QString& projectId,
                                      const std::optional<QString>& ownerUserId, const OwnerProfile& ownerProfile)
{
    if (!ownerUserId || ownerUserId->isEmpty())
        return members;
    for (const ProjectMember& member : members) {
        if (member.userId == *ownerUserId)
            return members;
    }
    ProjectMember owner;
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
