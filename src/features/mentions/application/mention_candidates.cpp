/*
 * Joins members and the project's creator into one list, members first, then hands it to
 * dedupeCandidates together with the signed-in id.
 */
#include "features/mentions/application/mention_candidates.h"

#include "features/mentions/domain/mention_text.h"

namespace korvane {

QList<MentionCandidate> mentionCandidatesOf(const QList<ProjectMember>& members, const std::optional<QString>& ownerId,
                                            const OwnerProfile& owner, const std::optional<QString>& selfId)
{
    // With nobody signed in there are no candidates, whoever the members are.
    if (!selfId)
        return {};
    QList<MentionCandidate> candidates;
    for (const ProjectMember& member : members)
        candidates.append(MentionCandidate{member.userId, member.displayName, member.email});
    // Appended even if already listed as a member.
    if (ownerId && !ownerId->isEmpty())
        candidates.append(MentionCandidate{*ownerId, owner.displayName, owner.email});
    return dedupeCandidates(candidates, selfId);
}

} // namespace korvane
