/*
 * Converts member roles between stored text, enum and the wording shown to users, and picks a name
 * for a member. Reading is lenient and writing is exact: " ADMIN " is read as admin, and written
 * back as "admin".
 */
#include "features/members/domain/project_member.h"

namespace korvane {

MemberRole memberRoleFromText(const QString& text)
{
    // Trimming and lower-casing come first, so the comparisons below need only one spelling each.
    // Empty text matches none of them and becomes member.
    const QString role = text.trimmed().toLower();
    if (role == QLatin1String("owner"))
        return MemberRole::Owner;
    if (role == QLatin1String("admin"))
        return MemberRole::Admin;
    if (role == QLatin1String("viewer"))
        return MemberRole::Viewer;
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
    // Reached only by a value outside the enum, such as a bad cast; it gets the member wording, in
    // line with how unknown text is read. The two switches below end the same way.
    return QStringLiteral("Участник");
}

QString memberRoleDescription(MemberRole role)
{
    switch (role) {
    case MemberRole::Owner:
        return QStringLiteral("Полный контроль над проектом");
    case MemberRole::Admin:
        return QStringLiteral("Управляет участниками и задачами");
    case MemberRole::Member:
        return QStringLiteral("Создаёт и редактирует задачи");
    case MemberRole::Viewer:
        return QStringLiteral("Только просмотр, без изменений");
    }
    return QStringLiteral("Создаёт и редактирует задачи");
}

QString memberRoleName(MemberRole role)
{
    switch (role) {
    case MemberRole::Owner:
        return QStringLiteral("owner");
    case MemberRole::Admin:
        return QStringLiteral("admin");
    case MemberRole::Member:
        return QStringLiteral("member");
    case MemberRole::Viewer:
        return QStringLiteral("viewer");
    }
    return QStringLiteral("member");
}

bool isManagerRole(MemberRole role)
{
    return role == MemberRole::Owner || role == MemberRole::Admin;
}

QString ProjectMember::shownName() const
{
    // A blank name is skipped, but a usable one is returned as stored, spaces included.
    if (displayName && !displayName->trimmed().isEmpty())
        return *displayName;
    if (email && !email->isEmpty())
        return *email;
    return userId;
}

} // namespace korvane
