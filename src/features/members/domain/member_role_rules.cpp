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
    if (!actor || !isManagerRole(*actor))
        return QStringLiteral("Управлять участниками могут только владелец и администраторы");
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

bool canEditProject(std::optional<MemberRole> myRole, const std::optional<QString>& creatorId,
                    const std::optional<QString>& userId)
{
    if (!userId || userId->isEmpty())
        return false;
    if (myRole)
        return *myRole != MemberRole::Viewer;
    return creatorId == userId;
}

} // namespace korvane
