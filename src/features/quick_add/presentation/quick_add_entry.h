#pragma once

#include "features/quick_add/domain/quick_add_form_state.h"

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

class ProviderScope;
class WidgetQuickAddRequest;

// What quick add opened from no list starts with: due on `day` when one is given,
// the user's default priority and the default project while it is active. Read at
// once, so a window whose settings have not answered yet starts with them too.
QuickAddInitialValues quickAddDefaults(ProviderScope& scope, const std::optional<QDate>& day = std::nullopt);

// Opens quick add over the window, due on `day` when one is given.
void openQuickAdd(QWidget* window, ProviderScope& scope, const std::optional<QDate>& day = std::nullopt);

// Opens quick add whenever a request from outside the window (a widget, a
// "korvane://quick-add" link) becomes pending, and consumes it.
void followQuickAddRequests(WidgetQuickAddRequest& request, std::function<QWidget*()> window, ProviderScope& scope);

} // namespace korvane
