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
// The signed-in user's role in the project; none while signed out, while the
// members load or without a membership row.
extern const FamilyProvider<QString, LiveValue<std::optional<MemberRole>>> myProjectRoleProvider;
// Whether the signed-in user may change the project (canEditProject in
// member_role_rules.h). Fails closed: false while the project or its members load or
// cannot be read.
extern const FamilyProvider<QString, LiveValue<bool>> canEditProjectProvider;

std::optional<MemberRole> myProjectRole(const QList<ProjectMember>& members,
                                        const std::optional<QString>& currentUserId);

} // namespace korvane
