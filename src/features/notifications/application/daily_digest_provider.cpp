/*
 * Builds the digest scheduler on top of the notification service read from the same scope.
 */
#include "features/notifications/application/daily_digest_provider.h"

#include "features/notifications/application/daily_digest_scheduler.h"
#include "features/notifications/application/notification_service_provider.h"

namespace korvane {

const Provider<std::shared_ptr<DailyDigestScheduler>> dailyDigestSchedulerProvider{
    "dailyDigestSchedulerProvider", [](ProviderScope& scope) {
        // The scheduler keeps a plain reference, so the service must outlive it.
        return std::make_shared<DailyDigestScheduler>(*scope.read(notificationServiceProvider));
    }};

} // namespace korvane
