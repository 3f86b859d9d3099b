/*
 * Strokes a full track circle and then the score's arc on the same circle, and gives the painter
 * back with the state it came with.
 */
#include "features/habits/presentation/score_ring.h"

#include <QPainter>

#include <algorithm>

namespace korvane {

void paintScoreRing(QPainter& painter, const QRectF& square, double score, const QColor& color, const QColor& track,
                    double strokeWidth, double inset)
{
    // The shorter side sets the size, so an uneven rectangle still gets a centred circle: 40 by 60
    // with inset 3 gives radius 17.
    const double side = std::min(square.width(), square.height());
    const double radius = side / 2 - inset;
    const QPointF centre = square.center();
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, strokeWidth));
    painter.drawEllipse(circle);
    if (score > 0) {
        QPen arc(color, strokeWidth);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt counts angles anticlockwise in 1/16 degrees: start at 12 o'clock, sweep clockwise.
        const int span = -int(std::clamp(score, 0.0, 1.0) * 360 * 16);
        // A score of 0.25 gives a span of -1440, a quarter turn.
        painter.drawArc(circle, 90 * 16, span);
    }
    painter.restore();
}

} // namespace korvane
