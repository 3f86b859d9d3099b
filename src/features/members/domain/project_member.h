#pragma once

#include <QString>

#include <optional>

namespace korvane {

enum class MemberRole
{
    Owner,
    Admin,
    Member,
    Viewer,
};

// "owner", "admin", "member", "viewer"; anything else reads as member.
MemberRole memberRoleFromText(const QString& text);
// "Владелец", "Администратор", "Участник", "Наблюдатель".
QString memberRoleLabel(MemberRole role);
// The one-line description shown beside the label.
QString memberRoleDescription(MemberRole role);
// The stored name: "owner", "admin", "member", "viewer".
QString memberRoleName(MemberRole role);
// Owners and admins manage members and links.
bool isManagerRole(MemberRole role);

// A member of a project with the profile fields known on this device.
struct ProjectMember
{
    QString userId;
    MemberRole role = MemberRole::Member;
    std::optional<QString> email{};
    std::optional<QString> displayName{};
    std::optional<QString> avatarUrl{};
    QString id{}; // the membership row's id
    QString projectId{};

    // The display name, else the e-mail, else the user id.
    QString shownName() const;

    bool operator==(const ProjectMember&) const = default;
};

} // namespace korvane
