/*
 * Resolves the notification service through the provider scope by handing out the address of its
 * singleton instance.
 */
#include "features/notifications/application/notification_service_provider.h"

#include "features/notifications/application/notification_service.h"

namespace korvane {

const Provider<NotificationService*> notificationServiceProvider{
    "notificationServiceProvider", [](ProviderScope&) { return &NotificationService::instance(); }};

} // namespace korvane
