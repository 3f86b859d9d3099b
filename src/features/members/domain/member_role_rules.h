#pragma once

#include "features/members/domain/project_member.h"

#include <QString>

#include <optional>

namespace korvane {

// The role a membership has after someone adds its user: owners and admins keep
// theirs (adding is never a demotion), anyone else becomes a member.
MemberRole roleAfterAdd(std::optional<MemberRole> existing);

// Why `actor` may not manage the membership of `target` to `newRole`; empty when
// allowed. `target` is none for a new member; `newRole` none for a removal.
QString memberChangeRefusal(std::optional<MemberRole> actor, std::optional<MemberRole> target,
                            std::optional<MemberRole> newRole);

// A user's role in a project, the one rule the app shares with the backend: the
// project's creator is its owner whatever a membership row says (a row can be
// written by others; the creator cannot be); anyone else has the role of their
// membership row; none when signed out or not in the project.
std::optional<MemberRole> projectRoleOf(const std::optional<QString>& userId, const std::optional<QString>& creatorId,
                                        std::optional<MemberRole> membershipRole);
// Owners and admins manage members and links.
bool managesMembers(std::optional<MemberRole> projectRole);

// Who may change a project, its sections and its tasks: anyone whose project role
// (projectRoleOf) is not viewer.
bool canEditProject(std::optional<MemberRole> membershipRole, const std::optional<QString>& creatorId,
                    const std::optional<QString>& userId);

// A text of 8-4-4-4-12 hexadecimal digits, any letter case.
bool looksLikeUserId(const QString& text);

} // namespace korvane
