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

// Who may change a project, its sections and its tasks: a signed-in member whose role
// is not viewer; without a membership row, the project's creator (a project made on
// this device has no owner row until the backend adds one); nobody else.
bool canEditProject(std::optional<MemberRole> myRole, const std::optional<QString>& creatorId,
                    const std::optional<QString>& userId);

// A text of 8-4-4-4-12 hexadecimal digits, any letter case.
bool looksLikeUserId(const QString& text);

} // namespace korvane
