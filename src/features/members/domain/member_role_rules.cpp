/*
 * Holds the role rules as pure functions without state or database access, so the controller and
 * the panel can ask the same questions. projectRoleOf settles who someone is in the project; the
 * other checks build on a role that is already known.
 */
#include "features/members/domain/member_role_rules.h"

#include <QRegularExpression>

namespace korvane {

MemberRole roleAfterAdd(std::optional<MemberRole> existing)
{
    if (existing && isManagerRole(*existing))
        return *existing;
    return MemberRole::Member;
}

QString memberChangeRefusal(std::optional<MemberRole> actor, std::optional<MemberRole> target,
                            std::optional<MemberRole> newRole)
{
    // The order of the checks picks the message: an admin acting on the owner hears that the owner
    // cannot be changed, not that admins are off limits.
    if (!actor || !isManagerRole(*actor))
        return QStringLiteral("Управлять участниками могут только владелец и администраторы");
    // An unset optional never equals a role, so a new member passes the target checks and a
    // removal passes the new-role check.
    if (target == MemberRole::Owner)
        return QStringLiteral("Владельца проекта нельзя удалить или изменить");
    if (newRole == MemberRole::Owner)
        return QStringLiteral("Владелец у проекта может быть только один");
    // An admin cannot unseat another admin; only the owner can.
    if (target == MemberRole::Admin && *actor != MemberRole::Owner)
        return QStringLiteral("Изменить администратора может только владелец");
    return {};
}

bool looksLikeUserId(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return pattern.match(text).hasMatch();
}

std::optional<MemberRole> projectRoleOf(const std::optional<QString>& userId, const std::optional<QString>& creatorId,
                                        std::optional<MemberRole> membershipRole)
{
    if (!userId || userId->isEmpty())
        return std::nullopt;
    // The user id is known to be set here, so an unknown creator cannot match it.
    if (creatorId == userId)
        return MemberRole::Owner;
    return membershipRole;
}

bool managesMembers(std::optional<MemberRole> projectRole)
{
    return projectRole && isManagerRole(*projectRole);
}

bool canEditProject(std::optional<MemberRole> membershipRole, const std::optional<QString>& creatorId,
                    const std::optional<QString>& userId)
{
    const std::optional<MemberRole> role = projectRoleOf(userId, creatorId, membershipRole);
    return role && *role != MemberRole::Viewer;
}

} // namespace korvane
