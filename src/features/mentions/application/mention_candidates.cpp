#include "features/mentions/application/mention_candidates.h"

#include "database/daos/members_dao.h"
#include "database/daos/profile_dao.h"
#include "database/daos/project_dao.h"
#include "database/korvane_database.h"
#include "features/mentions/domain/mention_text.h"
#include "shared/backend/current_user.h"

namespace korvane {

namespace {

MentionCandidate ownerCandidate(KorvaneDatabase& database, const QString& ownerId)
{
    MentionCandidate owner{ownerId, std::nullopt, std::nullopt};
    if (const auto profile = database.profileDao().findProfile(ownerId)) {
        owner.displayName = profile->displayName;
        owner.email = profile->email;
    }
    if (!owner.displayName || !owner.email) {
        if (const auto cached = database.membersDao().findMemberProfile(ownerId)) {
            if (!owner.displayName)
                owner.displayName = cached->displayName;
            if (!owner.email)
                owner.email = cached->email;
        }
    }
    return owner;
}

} // namespace

QList<MentionCandidate> mentionCandidatesOf(KorvaneDatabase& database, const QString& projectId,
                                            const std::optional<QString>& selfId)
{
    if (!selfId)
        return {};
    QList<MentionCandidate> candidates;
    for (const ProjectMemberRow& row : database.membersDao().projectMembers(projectId)) {
        MentionCandidate candidate{row.member.userId, std::nullopt, std::nullopt};
        if (row.profile) {
            candidate.displayName = row.profile->displayName;
            candidate.email = row.profile->email;
        }
        candidates.append(candidate);
    }
    if (const auto project = database.projectDao().findById(projectId)) {
        const QString ownerId = project->userId.value_or(QString());
        if (!ownerId.isEmpty())
            candidates.append(ownerCandidate(database, ownerId));
    }
    return dedupeCandidates(candidates, selfId);
}

std::shared_ptr<LiveQuery<QList<MentionCandidate>>> watchMentionCandidates(KorvaneDatabase& database,
                                                                           const QString& projectId)
{
    KorvaneDatabase* db = &database;
    auto query = database.watch<QList<MentionCandidate>>(
        {QStringLiteral("project_members"), QStringLiteral("profiles"), QStringLiteral("member_profiles"),
         QStringLiteral("projects")},
        [db, projectId] { return mentionCandidatesOf(*db, projectId, currentUserId()); });
    QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, query.get(), &LiveQueryBase::invalidate);
    return query;
}

} // namespace korvane
