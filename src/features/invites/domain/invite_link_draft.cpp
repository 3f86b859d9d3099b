#include "features/invites/domain/invite_link_draft.h"

namespace korvane {

std::optional<QString> InviteLinkDraft::validate(const QDateTime& now) const
{
    if (role != MemberRole::Member && role != MemberRole::Viewer)
        return QStringLiteral("По ссылке можно выдать только роль «Участник» или «Наблюдатель».");
    if (maxUses && *maxUses < 1)
        return QStringLiteral("Лимит использований должен быть больше нуля.");
    if (expiresAt && *expiresAt <= now)
        return QStringLiteral("Срок действия должен быть в будущем.");
    if (password && !password->isEmpty() && password->trimmed().size() < 4)
        return QStringLiteral("Пароль - минимум 4 символа.");
    return std::nullopt;
}

} // namespace korvane
