#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class WidgetQuickAddRequest;
class WidgetRescheduleRequest;

// The requests a home-screen widget or a link leaves for the Today screen. The window
// puts in its own; without a window each scope has a fresh pair.
extern const Provider<std::shared_ptr<WidgetRescheduleRequest>> widgetRescheduleRequestProvider;
extern const Provider<std::shared_ptr<WidgetQuickAddRequest>> widgetQuickAddRequestProvider;

} // namespace korvane
