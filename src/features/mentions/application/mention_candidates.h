#pragma once

#include "features/members/domain/members_sheet_rules.h"
#include "features/members/domain/project_member.h"
#include "features/mentions/domain/mention_candidate.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// Who can be mentioned in the project: its members in their order, then its owner
// (the creator, who may have no membership row) with the profile known for them,
// never the signed-in user (none at all while signed out).
QList<MentionCandidate> mentionCandidatesOf(const QList<ProjectMember>& members, const std::optional<QString>& ownerId,
                                            const OwnerProfile& owner, const std::optional<QString>& selfId);

} // namespace korvane
