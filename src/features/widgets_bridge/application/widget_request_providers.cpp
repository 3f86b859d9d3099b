/*
 * Supplies default factories for the two request objects. Each makes an idle object and reads
 * nothing from the scope, so the side that requests and the side that consumes must share one
 * instance.
 */
#include "features/widgets_bridge/application/widget_request_providers.h"

#include "features/widgets_bridge/application/widget_quick_add_request.h"
#include "features/widgets_bridge/application/widget_reschedule_request.h"

namespace korvane {

const Provider<std::shared_ptr<WidgetRescheduleRequest>> widgetRescheduleRequestProvider{
    "widgetRescheduleRequest", [](ProviderScope&) { return std::make_shared<WidgetRescheduleRequest>(); }};

const Provider<std::shared_ptr<WidgetQuickAddRequest>> widgetQuickAddRequestProvider{
    "widgetQuickAddRequest", [](ProviderScope&) { return std::make_shared<WidgetQuickAddRequest>(); }};

} // namespace korvane
