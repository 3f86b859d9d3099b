/*
 * Maps the status text of a join answer to JoinStatus by looking it up in a fixed table.
 */
#include "features/invites/domain/join_result.h"

namespace korvane {

JoinStatus joinStatusFromText(const std::optional<QString>& text)
{
    if (!text)
        return JoinStatus::Invalid;
    // A new status needs a row here as well as an enumerator, or its text falls through to
    // Invalid. Invalid itself has no row, since the final return covers it.
    static const QList<QPair<QString, JoinStatus>> statuses{
        {QStringLiteral("ok"), JoinStatus::Ok},
        {QStringLiteral("already_member"), JoinStatus::AlreadyMember},
        {QStringLiteral("password_required"), JoinStatus::PasswordRequired},
        {QStringLiteral("password_invalid"), JoinStatus::PasswordInvalid},
        {QStringLiteral("expired"), JoinStatus::Expired},
        {QStringLiteral("exhausted"), JoinStatus::Exhausted},
        {QStringLiteral("rate_limited"), JoinStatus::RateLimited},
        {QStringLiteral("not_authenticated"), JoinStatus::NotAuthenticated},
    };
    for (const auto& [name, status] : statuses) {
        if (*text == name)
            return status;
    }
    return JoinStatus::Invalid;
}

} // namespace korvane
