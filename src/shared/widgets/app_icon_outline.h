#pragma once

#include "shared/widgets/app_icon.h"

#include <QPainterPath>

namespace korvane {

// The filled part of an icon on the 24-unit grid; empty for icons drawn only with
// strokes. Costly (path booleans): paintAppIcon caches it.
QPainterPath appIconOutline(AppIcon icon);

} // namespace korvane
