#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The kinds of entries the server writes into the notification centre.
enum class AppNotificationType { Mention, Assigned, Comment, MemberAdded, RoleChanged, MemberRemoved, PinnedInfo, Unknown };

// Exact, case-sensitive match of the wire text; anything else is Unknown.
AppNotificationType parseAppNotificationType(const QString& wire);
QString appNotificationWireText(AppNotificationType type);
QString appNotificationLabel(AppNotificationType type);

// Where an entry leads: its task, else its project, else nowhere.
std::optional<QString> notificationRoute(const std::optional<QString>& projectId, const std::optional<QString>& taskId);

} // namespace korvane
