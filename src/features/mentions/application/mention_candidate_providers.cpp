/*
 * Builds live values for mentions. For candidates, a project's members, its row and the signed-in
 * user each signal a change, and every signal leads to updateCandidates, which recomputes the
 * whole list from current values and publishes it if it differs. The creator's profile is a source
 * that can be swapped, since its id is known only from the project row. The result owns its
 * sources, so they live as long as it does.
 */
#include "features/mentions/application/mention_candidate_providers.h"

#include "database/daos/mention_dao.h"
#include "database/daos/project_dao.h"
#include "database/database_providers.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "features/members/application/members_providers.h"
#include "features/members/application/project_member_providers.h"
#include "shared/backend/current_user.h"
#include "features/mentions/application/mention_candidates.h"

namespace korvane {

namespace {

// What the candidate list is built from: the project's members with their profiles,
// the project's row for its creator, and the creator's known profile, which is
// watched anew when the creator changes.
struct CandidateSources
{
    ProviderScope* scope = nullptr; // outlives what it provides
    std::shared_ptr<LiveValue<QList<ProjectMember>>> members;
    std::shared_ptr<LiveQuery<std::optional<ProjectEntry>>> project;
    // The creator that ownerProfile was watched for; comparing against it tells when to watch
    // anew.
    std::optional<QString> ownerId;
    std::shared_ptr<LiveValue<OwnerProfile>> ownerProfile;
    QMetaObject::Connection ownerProfileChanges;
};

// Safe to call repeatedly and in any state of loading, since each run reads all sources afresh. It
// also connects itself to the creator's profile, so a later change there runs it again.
void updateCandidates(LiveValue<QList<MentionCandidate>>* target, CandidateSources& sources)
{
    const auto& members = sources.members->value();
    const auto& project = sources.project->value();
    std::optional<QString> ownerId;
    if (project.hasData() && project.value() && project.value()->userId && !project.value()->userId->isEmpty())
        ownerId = project.value()->userId;
    // Runs only when the creator's id differs: going from none to "u1" starts a watch, while a
    // later member change with "u1" still in place leaves it alone. An empty id counts as none.
    if (ownerId != sources.ownerId) {
        sources.ownerId = ownerId;
        // Disconnect before letting go, because the old profile may live on through another holder
        // and would keep causing updates.
        QObject::disconnect(sources.ownerProfileChanges);
        sources.ownerProfile.reset();
        if (ownerId) {
            sources.ownerProfile = knownProfileProvider.watch(*sources.scope, *ownerId);
            // A raw pointer is captured because a shared one would form a cycle: the sources own
            // the profile, whose connection would own the sources. The target keeps the sources
            // alive and, as the connection's context, ends it when destroyed.
            CandidateSources* watched = &sources;
            sources.ownerProfileChanges = QObject::connect(sources.ownerProfile.get(), &LiveValueBase::changed, target,
                                                           [target, watched] { updateCandidates(target, *watched); });
        }
    }
    // Members or a project still loading, or failed, add nobody.
    const OwnerProfile owner = sources.ownerProfile && sources.ownerProfile->value().hasData()
        ? sources.ownerProfile->value().value()
        : OwnerProfile{};
    const QList<MentionCandidate> candidates = mentionCandidatesOf(
        members.hasData() ? members.value() : QList<ProjectMember>{}, ownerId, owner, currentUserId());
    // The first run publishes even an empty list, so the value has data from then on; later runs
    // signal listeners only for a real difference.
    if (!target->value().hasData() || target->value().value() != candidates)
        target->setValue(AsyncValue<QList<MentionCandidate>>::data(candidates));
}

} // namespace

const FamilyProvider<QString, LiveValue<QList<MentionCandidate>>> mentionCandidatesProvider{
    "mentionCandidatesProvider", [](ProviderScope& scope, const QString& projectId) {
        auto result = std::make_shared<LiveValue<QList<MentionCandidate>>>();
        auto sources = std::make_shared<CandidateSources>();
        sources->scope = &scope;
        sources->members = projectMemberListProvider.watch(scope, projectId);
        sources->project = scope.read(databaseProvider)->projectDao().watchById(projectId);
        LiveValue<QList<MentionCandidate>>* target = result.get();
        CandidateSources* watched = sources.get();
        const auto update = [target, watched] { updateCandidates(target, *watched); };
        QObject::connect(sources->members.get(), &LiveValueBase::changed, target, update);
        QObject::connect(sources->project.get(), &LiveQueryBase::changed, target, update);
        // The signed-in id is read inside each update, so a change of user has to trigger one as
        // well.
        QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, target, update);
        // Fetched profiles land in the rows the members' list reads, so names fill in.
        result->keepAlive(projectMemberProfilesProvider.watch(scope, projectId));
        // The lambdas above hold only raw pointers, so without this the sources would be gone once
        // the provider returns.
        result->keepAlive(sources);
        // Sets a value before returning, from whatever is already loaded.
        update();
        return result;
    }};

const FamilyProvider<QString, LiveValue<QList<TaskCommentMentionEntry>>> taskMentionsProvider{
    "taskMentionsProvider", [](ProviderScope& scope, const QString& taskId) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        // The rows pass through unchanged; the call only turns the query into a LiveValue.
        return deriveLiveValue<QList<TaskCommentMentionEntry>>(db->mentionDao().watchForTask(taskId),
                                                                [](const QList<TaskCommentMentionEntry>& rows) { return rows; });
    }};

} // namespace korvane
