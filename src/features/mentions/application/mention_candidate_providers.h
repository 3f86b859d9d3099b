#pragma once

#include "database/tables/task_comment_mentions_table.h"
#include "features/members/domain/project_member.h"
#include "features/mentions/domain/mention_candidate.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// The project's members who can be mentioned: without the signed-in user, without
// repeats; empty while the members load.
extern const FamilyProvider<QString, LiveValue<QList<MentionCandidate>>> mentionCandidatesProvider;

// The live mention rows of a task that are not deleted.
extern const FamilyProvider<QString, LiveValue<QList<TaskCommentMentionEntry>>> taskMentionsProvider;

QList<MentionCandidate> mentionCandidatesFrom(const QList<ProjectMember>& members,
                                              const std::optional<QString>& currentUserId);

} // namespace korvane
