#pragma once

#include "database/tables/task_comment_mentions_table.h"
#include "features/mentions/domain/mention_candidate.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// Who can be mentioned in the project (mentionCandidatesOf: its members, then its
// creator, who may have no membership row; never the signed-in user), kept live,
// with the members' profiles fetched while watched.
extern const FamilyProvider<QString, LiveValue<QList<MentionCandidate>>> mentionCandidatesProvider;

// The live mention rows of a task that are not deleted.
extern const FamilyProvider<QString, LiveValue<QList<TaskCommentMentionEntry>>> taskMentionsProvider;

} // namespace korvane
