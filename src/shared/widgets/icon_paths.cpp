/*
 * Builds the basic shapes of the icons as painter paths. An outline from `stroked` is itself an
 * area to fill, so lines and solid shapes can be painted alike.
 */
#include "shared/widgets/icon_paths.h"

#include <QPainterPathStroker>
#include <QRectF>

namespace korvane::icon_paths {

QPainterPath stroked(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    // The width is centred on the path: 2 reaches 1 unit to each side.
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// The path stays open unless the last point repeats the first; an empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath rounded(double x, double y, double w, double h, double r)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), r, r);
    return path;
}

} // namespace korvane::icon_paths
