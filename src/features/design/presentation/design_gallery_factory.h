#pragma once

#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

class QWidget;

namespace korvane {

// The "/design" page: the kit's parts side by side.
QWidget* createDesignGalleryScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
