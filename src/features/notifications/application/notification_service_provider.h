#pragma once

#include "shared/providers/provider_scope.h"

namespace korvane {

class NotificationService;

// The process-wide notification service; tests override it with a fake.
extern const Provider<NotificationService*> notificationServiceProvider;

} // namespace korvane
