#pragma once

#include "features/members/domain/project_member.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

// One invite link as the server lists it. The secret token itself is never listed.
struct ProjectInviteLink
{
    QString id;
    MemberRole role = MemberRole::Member;
    bool isActive = false;
    qint64 useCount = 0;
    std::optional<QString> label{};
    std::optional<QString> tokenSuffix{}; // the token's last characters, for telling links apart
    bool hasPassword = false;
    std::optional<QDateTime> expiresAt{};
    std::optional<qint64> maxUses{}; // none: unlimited
    bool legacy = false;             // the project's older single invite code

    static ProjectInviteLink fromJson(const QJsonObject& row);

    bool isExpired(const QDateTime& now) const;
    bool isExhausted() const;
    bool isUsable(const QDateTime& now) const;
    QString displayName() const;
    // "Использована 2 раза", "Не использовалась".
    QString usageText() const;

    bool operator==(const ProjectInviteLink&) const = default;
};

} // namespace korvane
