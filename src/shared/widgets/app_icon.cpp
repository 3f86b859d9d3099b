#include "shared/widgets/app_icon.h"

#include "shared/widgets/icon_paths.h"

#include <QPainter>
#include <QPainterPath>

namespace korvane {

namespace {

constexpr double kGrid = 24.0;

using icon_paths::circle;

QPainterPath strokeOf(const QPainterPath& path, double width)
{
    return icon_paths::stroked(path, width);
}

QPainterPath line(double x1, double y1, double x2, double y2)
{
    QPainterPath path;
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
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
    case AppIcon::MoreVertical:
        return circle(12, 5.5, 1.8).united(circle(12, 12, 1.8)).united(circle(12, 18.5, 1.8));
    case AppIcon::ArrowBack: {
        QPainterPath head;
        head.moveTo(11, 5.5);
        head.lineTo(4.5, 12);
        head.lineTo(11, 18.5);
        return strokeOf(head, 2).united(strokeOf(line(5, 12, 19.5, 12), 2));
    }
    case AppIcon::Edit: {
        QPainterPath pencil;
        pencil.moveTo(4.5, 19.5);
        pencil.lineTo(5.3, 15.6);
        pencil.lineTo(15.6, 5.3);
        pencil.lineTo(18.7, 8.4);
        pencil.lineTo(8.4, 18.7);
        pencil.closeSubpath();
        return strokeOf(pencil, 1.8).united(strokeOf(line(13.4, 7.5, 16.5, 10.6), 1.8));
    }
    case AppIcon::Archive: {
        QPainterPath lid;
        lid.addRoundedRect(QRectF(3.5, 4.5, 17, 4.5), 1.2, 1.2);
        QPainterPath box;
        box.moveTo(5, 9);
        box.lineTo(5, 18.5);
        box.quadTo(5, 19.5, 6, 19.5);
        box.lineTo(18, 19.5);
        box.quadTo(19, 19.5, 19, 18.5);
        box.lineTo(19, 9);
        return strokeOf(lid, 1.8).united(strokeOf(box, 1.8)).united(strokeOf(line(10, 12.5, 14, 12.5), 1.8));
    }
    case AppIcon::Delete: {
        QPainterPath bin;
        bin.moveTo(6.5, 7.5);
        bin.lineTo(7.5, 19.5);
        bin.lineTo(16.5, 19.5);
        bin.lineTo(17.5, 7.5);
        QPainterPath handle;
        handle.moveTo(9.5, 7);
        handle.lineTo(9.5, 4.5);
        handle.lineTo(14.5, 4.5);
        handle.lineTo(14.5, 7);
        return strokeOf(bin, 1.8).united(strokeOf(line(4.5, 7.5, 19.5, 7.5), 1.8)).united(strokeOf(handle, 1.8));
    }
    case AppIcon::Bell: {
        QPainterPath bell;
        bell.moveTo(6, 16.5);
        bell.lineTo(6, 11);
        bell.cubicTo(6, 7.2, 8.7, 5, 12, 5);
        bell.cubicTo(15.3, 5, 18, 7.2, 18, 11);
        bell.lineTo(18, 16.5);
        bell.lineTo(19.5, 17.5);
        bell.lineTo(4.5, 17.5);
        bell.closeSubpath();
        return strokeOf(bell, 1.8).united(strokeOf(line(10.5, 20, 13.5, 20), 1.8));
    }
    case AppIcon::Repeat: {
        QPainterPath top;
        top.moveTo(4.5, 11);
        top.lineTo(4.5, 9.5);
        top.quadTo(4.5, 7, 7, 7);
        top.lineTo(18.5, 7);
        QPainterPath topHead;
        topHead.moveTo(15.5, 4);
        topHead.lineTo(18.5, 7);
        topHead.lineTo(15.5, 10);
        QPainterPath bottom;
        bottom.moveTo(19.5, 13);
        bottom.lineTo(19.5, 14.5);
        bottom.quadTo(19.5, 17, 17, 17);
        bottom.lineTo(5.5, 17);
        QPainterPath bottomHead;
        bottomHead.moveTo(8.5, 14);
        bottomHead.lineTo(5.5, 17);
        bottomHead.lineTo(8.5, 20);
        return strokeOf(top, 1.8).united(strokeOf(topHead, 1.8)).united(strokeOf(bottom, 1.8)).united(strokeOf(bottomHead, 1.8));
    }
    case AppIcon::Flag: {
        QPainterPath cloth;
        cloth.moveTo(6, 4.5);
        cloth.lineTo(18.5, 4.5);
        cloth.lineTo(15.5, 9);
        cloth.lineTo(18.5, 13.5);
        cloth.lineTo(6, 13.5);
        return strokeOf(cloth, 1.8).united(strokeOf(line(6, 4.5, 6, 20), 1.8));
    }
    case AppIcon::ChevronDown: {
        QPainterPath chevron;
        chevron.moveTo(7, 10);
        chevron.lineTo(12, 15);
        chevron.lineTo(17, 10);
        return strokeOf(chevron, 2);
    }
    case AppIcon::Copy:
        return strokeOf(icon_paths::rounded(8.5, 8.5, 11, 11, 2), 1.8)
            .united(strokeOf(icon_paths::polyline({{5, 15.5}, {4.5, 15.5}, {4.5, 4.5}, {15.5, 4.5}, {15.5, 5}}), 1.8));
    case AppIcon::AddLink: {
        // Two chain links with a plus beside them.
        QPainterPath links = strokeOf(icon_paths::rounded(2.5, 8, 9, 6, 3), 1.8)
                                 .united(strokeOf(icon_paths::rounded(9, 8, 9, 6, 3), 1.8));
        return links.united(strokeOf(line(20, 14.5, 20, 21), 1.8)).united(strokeOf(line(16.75, 17.75, 23.25, 17.75), 1.8));
    }
    case AppIcon::PersonAdd: {
        QPainterPath body;
        body.moveTo(3, 19.5);
        body.cubicTo(3, 15, 16, 15, 16, 19.5);
        return strokeOf(circle(9.5, 8, 3.5), 1.8)
            .united(strokeOf(body, 1.8))
            .united(strokeOf(line(19, 8, 19, 14), 1.8))
            .united(strokeOf(line(16, 11, 22, 11), 1.8));
    }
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
