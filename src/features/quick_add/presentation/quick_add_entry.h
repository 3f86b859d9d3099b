#pragma once

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

class ProviderScope;
class WidgetQuickAddRequest;

// Opens quick add over the window, due on `day` when one is given.
void openQuickAdd(QWidget* window, ProviderScope& scope, const std::optional<QDate>& day = std::nullopt);

// Opens quick add whenever a request from outside the window (a widget, a
// "korvane://quick-add" link) becomes pending, and consumes it.
void followQuickAddRequests(WidgetQuickAddRequest& request, std::function<QWidget*()> window, ProviderScope& scope);

} // namespace korvane
