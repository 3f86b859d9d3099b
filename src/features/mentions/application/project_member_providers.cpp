#include "features/mentions/application/project_member_providers.h"

#include "database/daos/members_dao.h"
#include "database/daos/mention_dao.h"
#include "database/korvane_database.h"
#include "features/auth/application/current_user.h"
#include "database/database_providers.h"

#include <QSet>

namespace korvane {

namespace {

ProjectMember memberOf(const ProjectMemberRow& row)
{
    ProjectMember member;
    member.id = row.member.id;
    member.projectId = row.member.projectId;
    member.userId = row.member.userId;
    member.role = memberRoleFromText(row.member.role);
    if (row.profile) {
        member.email = row.profile->email;
        member.displayName = row.profile->displayName;
        member.avatarUrl = row.profile->avatarUrl;
    }
    return member;
}

} // namespace

std::optional<MemberRole> myProjectRole(const QList<ProjectMember>& members,
                                        const std::optional<QString>& currentUserId)
{
    if (!currentUserId || currentUserId->isEmpty())
        return std::nullopt;
    for (const ProjectMember& member : members) {
        if (member.userId == *currentUserId)
            return member.role;
    }
    return std::nullopt;
}

bool canEditProject(const QList<ProjectMember>& members, const std::optional<QString>& currentUserId)
{
    // Unknown standing means no editing: the backend refuses a stranger's writes anyway.
    const std::optional<MemberRole> role = myProjectRole(members, currentUserId);
    if (!role)
        return false;
    return *role != MemberRole::Viewer;
}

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

const FamilyProvider<QString, LiveValue<QList<ProjectMember>>> projectMemberListProvider{
    "projectMemberListProvider", [](ProviderScope& scope, const QString& projectId) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        return deriveLiveValue<QList<ProjectMember>>(db->membersDao().watchProjectMembers(projectId),
                                                     [](const QList<ProjectMemberRow>& rows) {
                                                         QList<ProjectMember> members;
                                                         for (const ProjectMemberRow& row : rows)
                                                             members << memberOf(row);
                                                         return members;
                                                     });
    }};

const FamilyProvider<QString, LiveValue<std::optional<MemberRole>>> myProjectRoleProvider{
    "myProjectRoleProvider", [](ProviderScope& scope, const QString& projectId) {
        return deriveLiveValue<std::optional<MemberRole>>(projectMemberListProvider.watch(scope, projectId),
                                                          [](const QList<ProjectMember>& members) {
                                                              return myProjectRole(members, currentUserId());
                                                          });
    }};

const FamilyProvider<QString, LiveValue<bool>> canEditProjectProvider{
    "canEditProjectProvider", [](ProviderScope& scope, const QString& projectId) {
        auto source = projectMemberListProvider.watch(scope, projectId);
        auto result = std::make_shared<LiveValue<bool>>();
        LiveValue<bool>* target = result.get();
        LiveValue<QList<ProjectMember>>* origin = source.get();
        // Loading and failures read as "cannot edit", never as a pending state.
        auto update = [target, origin] {
            const bool editable = origin->value().hasData() && canEditProject(origin->value().value(), currentUserId());
            if (!target->value().hasData() || target->value().value() != editable)
                target->setValue(AsyncValue<bool>::data(editable));
        };
        QObject::connect(origin, &LiveValueBase::changed, target, update);
        result->keepAlive(std::move(source));
        update();
        return result;
    }};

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
