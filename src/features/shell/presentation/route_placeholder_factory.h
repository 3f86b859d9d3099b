#pragma once

#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

class QWidget;

namespace korvane {

// The page of a route whose screen is not built yet: its title.
QWidget* createRoutePlaceholder(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
