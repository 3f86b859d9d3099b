/*
 * Holds the expiry and password rules for link drafts; the expiry is checked first, so its message
 * wins when both are wrong.
 */
#include "features/invites/domain/link_draft_checks.h"

namespace korvane {

std::optional<QString> linkExpiryOrPasswordProblem(const std::optional<QDateTime>& expiresAt,
                                                   const std::optional<QString>& password, const QDateTime& now)
{
    // An expiry equal to now is already refused.
    if (expiresAt && *expiresAt <= now)
        return QStringLiteral("Срок действия должен быть в будущем.");
    // An unset or empty password means none and passes. Four spaces are not empty but trim to
    // length 0, so they are refused.
    if (password && !password->isEmpty() && password->trimmed().size() < 4)
        return QStringLiteral("Пароль - минимум 4 символа.");
    return std::nullopt;
}

} // namespace korvane
