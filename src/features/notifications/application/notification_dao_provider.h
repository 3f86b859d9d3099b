/*
 * Declares the DAO's provider; code that calls the DAO includes its header itself.
 */
#pragma once

#include "shared/providers/provider_scope.h"

namespace korvane {

class NotificationDao;

extern const Provider<NotificationDao*> notificationDaoProvider;

} // namespace korvane
