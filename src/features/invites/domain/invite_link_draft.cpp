/*
 * Checks a draft's role, then its limit, then expiry and password, and stops at the first problem.
 */
#include "features/invites/domain/invite_link_draft.h"

#include "features/invites/domain/link_draft_checks.h"

namespace korvane {

std::optional<QString> InviteLinkDraft::validate(const QDateTime& now) const
{
    if (role != MemberRole::Member && role != MemberRole::Viewer)
        return QStringLiteral("По ссылке можно выдать только роль «Участник» или «Наблюдатель».");
    // An unset limit passes; a set one starts at 1.
    if (maxUses && *maxUses < 1)
        return QStringLiteral("Лимит использований должен быть больше нуля.");
    return linkExpiryOrPasswordProblem(expiresAt, password, now);
}

} // namespace korvane
