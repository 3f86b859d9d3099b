#include "features/mentions/application/mention_candidate_providers.h"

#include "database/daos/mention_dao.h"
#include "database/database_providers.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/members/application/project_member_providers.h"

#include <QSet>

namespace korvane {

QList<MentionCandidate> mentionCandidatesFrom(const QList<ProjectMember>& members,
                                              const std::optional<QString>& currentUserId)
{
    QList<MentionCandidate> candidates;
    QSet<QString> seen;
    for (const ProjectMember& member : members) {
        if (member.userId.isEmpty() || seen.contains(member.userId)
            || (currentUserId && member.userId == *currentUserId))
            continue;
        seen.insert(member.userId);
        candidates << MentionCandidate{member.userId, member.displayName, member.email};
    }
    return candidates;
}

const FamilyProvider<QString, LiveValue<QList<MentionCandidate>>> mentionCandidatesProvider{
    "mentionCandidatesProvider", [](ProviderScope& scope, const QString& projectId) {
        return deriveLiveValue<QList<MentionCandidate>>(projectMemberListProvider.watch(scope, projectId),
                                                        [](const QList<ProjectMember>& members) {
                                                            return mentionCandidatesFrom(members, currentUserId());
                                                        });
    }};

const FamilyProvider<QString, LiveValue<QList<TaskCommentMentionEntry>>> taskMentionsProvider{
    "taskMentionsProvider", [](ProviderScope& scope, const QString& taskId) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        return deriveLiveValue<QList<TaskCommentMentionEntry>>(db->mentionDao().watchForTask(taskId),
                                                                [](const QList<TaskCommentMentionEntry>& rows) { return rows; });
    }};

} // namespace korvane
