#pragma once

#include "features/members/domain/project_member.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

// The values of an invite link to be created, as the form hands them over.
struct InviteLinkDraft
{
    std::optional<QString> label{};
    MemberRole role = MemberRole::Member;
    std::optional<QString> password{};
    std::optional<QDateTime> expiresAt{};
    std::optional<qint64> maxUses{};

    // The first reason the draft cannot be sent, or none.
    std::optional<QString> validate(const QDateTime& now) const;
};

} // namespace korvane
