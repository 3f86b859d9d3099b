#pragma once

#include "features/members/domain/project_member.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// A project's members (oldest membership first) with their cached profiles.
extern const FamilyProvider<QString, LiveValue<QList<ProjectMember>>> projectMemberListProvider;
// The signed-in user's role in the project (projectRoleOf in member_role_rules.h:
// the creator without a membership row is its owner); none while signed out or not
// in the project. Loading until the members and the project are read.
extern const FamilyProvider<QString, LiveValue<std::optional<MemberRole>>> myProjectRoleProvider;
// Whether the signed-in user may change the project: a role that is not viewer.
// Fails closed: false while the project or its members load or cannot be read.
extern const FamilyProvider<QString, LiveValue<bool>> canEditProjectProvider;

// The role of the user's membership row among `members`, if any.
std::optional<MemberRole> myProjectRole(const QList<ProjectMember>& members,
                                        const std::optional<QString>& currentUserId);

} // namespace korvane
