#include "shared/widgets/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace korvane {

namespace {

constexpr double kGrid = 24.0;

QPainterPath strokeOf(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

QPainterPath line(double x1, double y1, double x2, double y2)
{
    QPainterPath path;
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
    return path;
}

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

QPainterPath checkMark(double scale = 1.0, QPointF centre = {12, 12})
{
    QPainterPath path;
    path.moveTo(centre + QPointF(-5.5, 0.5) * scale);
    path.lineTo(centre + QPointF(-1.8, 4.2) * scale);
    path.lineTo(centre + QPointF(5.5, -3.8) * scale);
    return path;
}

QPainterPath cloud()
{
    QPainterPath shape = circle(8, 14.2, 4.6);
    shape = shape.united(circle(13, 10.8, 5.8));
    shape = shape.united(circle(17.6, 14.8, 4.0));
    QPainterPath base;
    base.addRect(8, 14.2, 9.6, 4.6);
    return shape.united(base).simplified();
}

// Filled outline of each icon in grid units.
QPainterPath outlineOf(AppIcon icon)
{
    switch (icon) {
    case AppIcon::None:
        return {};
    case AppIcon::Plus:
        return strokeOf(line(12, 5, 12, 19), 2).united(strokeOf(line(5, 12, 19, 12), 2));
    case AppIcon::Search:
        return strokeOf(circle(10.5, 10.5, 6), 2).united(strokeOf(line(15.2, 15.2, 20, 20), 2.2));
    case AppIcon::Calendar: {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(4, 5.5, 16, 14.5), 2.5, 2.5);
        QPainterPath all = strokeOf(frame, 1.8);
        all = all.united(strokeOf(line(4, 10, 20, 10), 1.8));
        all = all.united(strokeOf(line(8.5, 3.5, 8.5, 7), 1.8));
        return all.united(strokeOf(line(15.5, 3.5, 15.5, 7), 1.8));
    }
    case AppIcon::Folder: {
        QPainterPath path;
        path.moveTo(3.5, 7);
        path.quadTo(3.5, 5, 5.5, 5);
        path.lineTo(9.3, 5);
        path.lineTo(11.5, 7.2);
        path.lineTo(18.5, 7.2);
        path.quadTo(20.5, 7.2, 20.5, 9.2);
        path.lineTo(20.5, 17);
        path.quadTo(20.5, 19, 18.5, 19);
        path.lineTo(5.5, 19);
        path.quadTo(3.5, 19, 3.5, 17);
        path.closeSubpath();
        return strokeOf(path, 1.8);
    }
    case AppIcon::Inbox: {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(4, 4.5, 16, 15), 2.5, 2.5);
        QPainterPath tray;
        tray.moveTo(4, 13.5);
        tray.lineTo(8.5, 13.5);
        tray.lineTo(10, 16);
        tray.lineTo(14, 16);
        tray.lineTo(15.5, 13.5);
        tray.lineTo(20, 13.5);
        return strokeOf(frame, 1.8).united(strokeOf(tray, 1.8));
    }
    case AppIcon::CircleOutline:
        return strokeOf(circle(12, 12, 9), 2);
    case AppIcon::CheckCircle:
        return circle(12, 12, 10).subtracted(strokeOf(checkMark(0.85), 2.2));
    case AppIcon::CloudOff: {
        QPainterPath slash = line(3.5, 3.5, 20.5, 20.5);
        QPainterPath body = strokeOf(cloud(), 1.8).subtracted(strokeOf(slash, 4.6));
        return body.united(strokeOf(slash, 1.8));
    }
    case AppIcon::ErrorOutline: {
        QPainterPath all = strokeOf(circle(12, 12, 9), 2);
        all = all.united(strokeOf(line(12, 7.5, 12, 12.8), 2));
        return all.united(circle(12, 16.3, 1.2));
    }
    case AppIcon::Close:
        return strokeOf(line(6.5, 6.5, 17.5, 17.5), 2).united(strokeOf(line(17.5, 6.5, 6.5, 17.5), 2));
    case AppIcon::Check:
        return strokeOf(checkMark(1.1), 2.2);
    }
    return {};
}

} // namespace

void paintAppIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color)
{
    if (icon == AppIcon::None || box.isEmpty())
        return;
    // Building the outline costs path booleans; icons are few and small, so cache.
    static QHash<int, QPainterPath> cache;
    auto found = cache.find(int(icon));
    if (found == cache.end())
        found = cache.insert(int(icon), outlineOf(icon));
    paintIconOutline(painter, *found, box, color);
}

void paintIconOutline(QPainter& painter, const QPainterPath& outline, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / kGrid, box.height() / kGrid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(outline);
    painter.restore();
}

} // namespace korvane
