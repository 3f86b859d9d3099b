#pragma once

#include "database/tables/task_comment_mentions_table.h"
#include "features/mentions/domain/mention_candidate.h"
#include "features/mentions/domain/project_member.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QList>
#include <QString>

namespace korvane {

// A project's members (oldest membership first) with their cached profiles.
extern const FamilyProvider<QString, LiveValue<QList<ProjectMember>>> projectMemberListProvider;
// False only while the signed-in user's role in the project is viewer.
extern const FamilyProvider<QString, LiveValue<bool>> canEditProjectProvider;
// The project's members who can be mentioned: without the signed-in user, without
// repeats; empty while the members load.
extern const FamilyProvider<QString, LiveValue<QList<MentionCandidate>>> mentionCandidatesProvider;

// The live mention rows of a task that are not deleted.
extern const FamilyProvider<QString, LiveValue<QList<TaskCommentMentionEntry>>> taskMentionsProvider;

// The pure rules behind the two derived providers.
bool canEditProject(const QList<ProjectMember>& members, const std::optional<QString>& currentUserId);
QList<MentionCandidate> mentionCandidatesFrom(const QList<ProjectMember>& members,
                                              const std::optional<QString>& currentUserId);

} // namespace korvane
