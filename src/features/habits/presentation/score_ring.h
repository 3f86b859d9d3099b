#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace korvane {

// A track circle with the score's share drawn over it clockwise from the top, with
// round caps; `inset` is how far the circle's line sits inside the square.
void paintScoreRing(QPainter& painter, const QRectF& square, double score, const QColor& color, const QColor& track,
                    double strokeWidth, double inset);

} // namespace korvane
