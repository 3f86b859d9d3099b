#pragma once

#include "shared/widgets/app_icon.h"

class QPainter;

namespace korvane {

// Draws the stroked part of an icon with a 1.8-unit round pen on the 24-unit grid
// the painter is already scaled to; nothing for icons that are only an outline.
void drawAppIconStrokes(QPainter& painter, AppIcon icon, const QColor& color);

} // namespace korvane
