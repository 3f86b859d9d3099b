#pragma once

#include "shared/widgets/app_icon.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace korvane {

// Paints a day cell's tick or cross from a pixmap drawn once per icon, colour and
// pixel ratio: a table repaints a few hundred of them, and stroking each path anew
// was most of a repaint. Looks the same as painting the icon in place, sub-pixel
// position included.
void paintHabitCellIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color);

} // namespace korvane
