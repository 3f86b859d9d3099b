#pragma once

#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

class QWidget;

namespace korvane {

// The "/profile" page over the window's account providers.
QWidget* createProfileScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
