#pragma once

#include "features/invites/domain/invite_link_draft.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace korvane {

// What the invite-link form holds when it is submitted, as typed.
struct InviteFormValues
{
    QString name;
    MemberRole role = MemberRole::Member;
    std::optional<QDateTime> expiresAt{};
    QString limitText;
    QString password;
};

// The draft the form hands over, or the message to show under its fields. Texts
// are trimmed; a limit that is not a whole number is refused before the draft's
// own check runs.
std::variant<InviteLinkDraft, QString> inviteDraftFromForm(const InviteFormValues& values, const QDateTime& now);

// The expiry a picked day stands for: its last second, local time.
QDateTime inviteExpiryForDay(const QDate& day);

} // namespace korvane
