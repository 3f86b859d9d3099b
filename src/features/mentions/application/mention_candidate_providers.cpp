#include "features/mentions/application/mention_candidate_providers.h"

#include "database/daos/mention_dao.h"
#include "database/database_providers.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/members/application/members_providers.h"
#include "features/mentions/application/mention_candidates.h"

namespace korvane {

const FamilyProvider<QString, LiveValue<QList<MentionCandidate>>> mentionCandidatesProvider{
    "mentionCandidatesProvider", [](ProviderScope& scope, const QString& projectId) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        auto candidates = deriveLiveValue<QList<MentionCandidate>>(watchMentionCandidates(*db, projectId),
                                                                   [](const QList<MentionCandidate>& list) { return list; });
        // Fetched profiles land in the tables the list watches, so names fill in.
        candidates->keepAlive(projectMemberProfilesProvider.watch(scope, projectId));
        return candidates;
    }};

const FamilyProvider<QString, LiveValue<QList<TaskCommentMentionEntry>>> taskMentionsProvider{
    "taskMentionsProvider", [](ProviderScope& scope, const QString& taskId) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        return deriveLiveValue<QList<TaskCommentMentionEntry>>(db->mentionDao().watchForTask(taskId),
                                                                [](const QList<TaskCommentMentionEntry>& rows) { return rows; });
    }};

} // namespace korvane
