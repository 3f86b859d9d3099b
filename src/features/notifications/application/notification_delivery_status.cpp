/*
 * Holds the one status object, built at the first call to instance().
 */
#include "features/notifications/application/notification_delivery_status.h"

namespace korvane {

NotificationDeliveryStatus& NotificationDeliveryStatus::instance()
{
    static NotificationDeliveryStatus status;
    return status;
}

} // namespace korvane
