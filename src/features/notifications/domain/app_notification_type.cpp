/*
 * Converts notification types to and from their wire text, supplies their display labels and
 * builds the route an entry opens. A single table backs parsing, writing and labelling, so a new
 * type needs one new row there.
 */
#include "features/notifications/domain/app_notification_type.h"

#include <array>

namespace korvane {

namespace {

struct TypeInfo
{
    AppNotificationType type;
    const char* wire;
    const char* label;
};

// Unknown has to stay last: infoOf returns kTypes.back() for a value that has no row.
const std::array<TypeInfo, 8> kTypes{{
    {AppNotificationType::Mention, "mention", "Упоминание"},
    {AppNotificationType::Assigned, "assigned", "Назначение"},
    {AppNotificationType::Comment, "comment", "Комментарий"},
    {AppNotificationType::MemberAdded, "member_added", "Проект"},
    {AppNotificationType::RoleChanged, "role_changed", "Роль"},
    {AppNotificationType::MemberRemoved, "member_removed", "Проект"},
    {AppNotificationType::PinnedInfo, "pinned_info", "Важное"},
    {AppNotificationType::Unknown, "unknown", "Событие"},
}};

const TypeInfo& infoOf(AppNotificationType type)
{
    for (const TypeInfo& info : kTypes) {
        if (info.type == type)
            return info;
    }
    return kTypes.back();
}

} // namespace

AppNotificationType parseAppNotificationType(const QString& wire)
{
    for (const TypeInfo& info : kTypes) {
        if (wire == QLatin1String(info.wire))
            return info.type;
    }
    return AppNotificationType::Unknown;
}

QString appNotificationWireText(AppNotificationType type)
{
    return QString::fromUtf8(infoOf(type).wire);
}

QString appNotificationLabel(AppNotificationType type)
{
    // The labels are Cyrillic, so reading them as Latin-1 would garble them.
    return QString::fromUtf8(infoOf(type).label);
}

std::optional<QString> notificationRoute(const std::optional<QString>& projectId, const std::optional<QString>& taskId)
{
    // An empty id counts as missing: an empty task id with project "p1" gives "/projects/p1".
    if (taskId && !taskId->isEmpty())
        return QStringLiteral("/task/") + *taskId;
    if (projectId && !projectId->isEmpty())
        return QStringLiteral("/projects/") + *projectId;
    return std::nullopt;
}

} // namespace korvane
