/*
 * Turns the submitted form into a draft or a message: texts are trimmed, the limit is parsed, then
 * the draft validates itself.
 */
#include "features/invites/domain/invite_form_values.h"

#include "shared/util/parse_decimal_integer.h"

namespace korvane {

std::variant<InviteLinkDraft, QString> inviteDraftFromForm(const InviteFormValues& values, const QDateTime& now)
{
    const QString limit = values.limitText.trimmed();
    InviteLinkDraft draft;
    draft.label = values.name.trimmed();
    draft.role = values.role;
    draft.password = values.password.trimmed();
    draft.expiresAt = values.expiresAt;
    // A blank limit leaves maxUses unset. "abc" is refused here, while "0" parses and is refused
    // by validate.
    if (!limit.isEmpty()) {
        draft.maxUses = parseDecimalInteger(limit);
        if (!draft.maxUses)
            return QStringLiteral("Лимит использований - целое число.");
    }
    if (const std::optional<QString> refusal = draft.validate(now))
        return *refusal;
    return draft;
}

QDateTime inviteExpiryForDay(const QDate& day)
{
    // Today can therefore still be picked until its last second.
    return QDateTime(day, QTime(23, 59, 59));
}

} // namespace korvane
