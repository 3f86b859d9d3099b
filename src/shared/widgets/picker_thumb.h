#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

namespace korvane {

// The round handle of the picker's square and slider: a 20 px disc of the colour it
// shows, a white ring and a small shadow.
void paintPickerThumb(QPainter& painter, const QPointF& centre, const QColor& fill);

} // namespace korvane
