#pragma once

#include "features/members/domain/project_member.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// Who is looking at a project's members panel.
struct MembersViewer
{
    std::optional<QString> userId;       // none: signed out
    std::optional<MemberRole> role;      // the viewer's membership role, if any
    std::optional<QString> projectOwner; // the user who created the project, if known

    // The viewer's role by the members feature's one rule (projectRoleOf).
    std::optional<MemberRole> projectRole() const;
};

// Owners and admins (the creator without a membership row counts as owner) manage
// members and links.
bool canManageMembers(const MembersViewer& viewer);
// Whether the viewer gets role and remove controls on `member`: never on an owner or
// on themselves, and only an owner unseats an admin, as the backend refuses it
// otherwise.
bool isMemberEditable(const ProjectMember& member, const MembersViewer& viewer);

// The owner's profile fields for the synthetic row.
struct OwnerProfile
{
    std::optional<QString> email{};
    std::optional<QString> displayName{};
    std::optional<QString> avatarUrl{};

    bool operator==(const OwnerProfile&) const = default;
};

// The members as listed, with the project's owner put in front as a synthetic row
// (id "owner:" + user id) when the owner has no membership row.
QList<ProjectMember> membersWithOwner(const QList<ProjectMember>& members, const QString& projectId,
                                      const std::optional<QString>& ownerUserId, const OwnerProfile& ownerProfile);

// The roles the role menu offers, in order; never owner.
QList<MemberRole> assignableRoles();

} // namespace korvane
