#pragma once

#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

class QWidget;

namespace korvane {

// The "/browse" page over the window's navigation data and actions.
QWidget* createBrowseScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
