/*
 * Reads a member's role from text, gives each role its Russian label, and picks a shown name.
 */
#include "features/mentions/domain/project_member.h"

namespace korvane {

MemberRole memberRoleFromText(const QString& text)
{
    const QString role = text.trimmed().toLower();
    if (role == QLatin1String("owner"))
        return MemberRole::Owner;
    if (role == QLatin1String("admin"))
        return MemberRole::Admin;
    if (role == QLatin1String("viewer"))
        return MemberRole::Viewer;
    // Any other text, the empty string included, becomes Member, so an unrecognised role never
    // reads as Owner or Admin.
    return MemberRole::Member;
}

QString memberRoleLabel(MemberRole role)
{
    switch (role) {
    case MemberRole::Owner:
        return QStringLiteral("Владелец");
    case MemberRole::Admin:
        return QStringLiteral("Администратор");
    case MemberRole::Member:
        return QStringLiteral("Участник");
    case MemberRole::Viewer:
        return QStringLiteral("Наблюдатель");
    }
    // Covers a value that matches no case above, for which the function would otherwise end
    // without a result.
    return QStringLiteral("Участник");
}

QString ProjectMember::shownName() const
{
    if (displayName && !displayName->trimmed().isEmpty())
        return *displayName;
    if (email && !email->isEmpty())
        return *email;
    return userId;
}

} // namespace korvane
