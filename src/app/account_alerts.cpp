/*
 * Derives an account's alert schedule path from its database path and hands it to the notification
 * service.
 */
#include "app/account_alerts.h"

#include "features/notifications/application/in_memory_notification_service.h"

#include <QDir>
#include <QFileInfo>

namespace korvane {

QString accountAlertScheduleFile(const std::optional<QString>& accountId, const QString& databaseFile)
{
    if (!accountId)
        return {};
    // Only the folder is kept: /data/a/tasks.db gives /data/a/scheduled_alerts.json.
    return QFileInfo(databaseFile).dir().filePath(QStringLiteral("scheduled_alerts.json"));
}

void useAccountAlerts(InMemoryNotificationService& alerts, const std::optional<QString>& accountId,
                      const QString& databaseFile)
{
    alerts.useScheduleFile(accountAlertScheduleFile(accountId, databaseFile));
}

} // namespace korvane
