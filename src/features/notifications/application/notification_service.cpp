/*
 * Chooses the process-wide notification service, passes the daily digest's data to the host, and
 * supplies default alert texts. The installed service wins over a fallback that is built only when
 * first needed.
 */
#include "features/notifications/application/notification_service.h"

#include "features/notifications/application/in_memory_notification_service.h"
#include "features/notifications/application/system_channel.h"
#include "shared/util/method_channel.h"

#include <QCoreApplication>
#include <QPointer>

namespace korvane {

namespace {

// Returns a reference to the static pointer, so setInstance() can assign through the same function
// that instance() reads.
NotificationService*& installedService()
{
    static NotificationService* service = nullptr;
    return service;
}

} // namespace

NotificationService& NotificationService::instance()
{
    if (NotificationService* service = installedService())
        return *service;
    // Owned by the application, so its timer goes before the event loop does.
    static QPointer<InMemoryNotificationService> fallback;
    // The QPointer turns null when the application deletes the fallback, so a stale pointer is
    // never returned.
    if (!fallback)
        fallback = new InMemoryNotificationService(QCoreApplication::instance());
    return *fallback;
}

void NotificationService::setInstance(NotificationService* service)
{
    // Only the pointer is stored: the caller keeps ownership and must install another service or
    // nullptr before destroying this one.
    installedService() = service;
}

void NotificationService::scheduleDailyDigest(bool enabled, int hour, int minute)
{
    systemChannel().invokeIgnoringHostFailures(
        QStringLiteral("scheduleDailyDigest"),
        {{QStringLiteral("enabled"), enabled}, {QStringLiteral("hour"), hour}, {QStringLiteral("minute"), minute}});
}

void NotificationService::setDigestSnapshot(int today, int overdue, const QStringList& titles)
{
    systemChannel().invokeIgnoringHostFailures(
        QStringLiteral("setDigestSnapshot"),
        {{QStringLiteral("today"), today}, {QStringLiteral("overdue"), overdue}, {QStringLiteral("titles"), titles}});
}

QString defaultAlertBody(ReminderKind kind)
{
    switch (kind) {
    case ReminderKind::Reminder:
        return QStringLiteral("Напоминание о задаче");
    case ReminderKind::Deadline:
        return QStringLiteral("Дедлайн задачи");
    case ReminderKind::DeadlineLead:
        return QStringLiteral("Скоро дедлайн задачи");
    // Due shares the general text after the switch, which also covers a value outside the
    // enumeration.
    case ReminderKind::Due:
        break;
    }
    return QStringLiteral("Пора заняться задачей");
}

} // namespace korvane
