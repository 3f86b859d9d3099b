/*
 * Paints an icon into a rectangle in two layers: a filled outline first, then pen strokes over it.
 * Both layers shift to the box's corner and scale the same grid to its size, so they line up, and
 * a box that isn't square stretches the icon. The QIcon builder runs the same painting on an
 * offscreen pixmap.
 */
#include "shared/widgets/app_icon.h"

#include "shared/widgets/app_icon_outline.h"
#include "shared/widgets/app_icon_strokes.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace korvane {

namespace {

constexpr double kGrid = 24.0;
constexpr double kStrokeWidth = 1.8;

// Building an outline costs path booleans; icons are few and small, so cache.
const QPainterPath& cachedOutline(AppIcon icon)
{
    // The hash has no lock, so calls must stay on one thread. Empty outlines are stored too, so
    // stroke-only icons are looked up only once.
    static QHash<int, QPainterPath> cache;
    auto found = cache.find(int(icon));
    if (found == cache.end())
        found = cache.insert(int(icon), appIconOutline(icon));
    // The reference points into the hash and may dangle after a later insert, so use it before
    // asking for another icon.
    return *found;
}

} // namespace

void paintAppIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color)
{
    if (icon == AppIcon::None || box.isEmpty())
        return;
    const QPainterPath& outline = cachedOutline(icon);
    if (!outline.isEmpty())
        paintIconOutline(painter, outline, box, color);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / kGrid, box.height() / kGrid);
    painter.setPen(QPen(color, kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawAppIconStrokes(painter, icon, color);
    painter.restore();
}

QIcon appQIcon(AppIcon icon, const QColor& color, int size)
{
    // With size 18 this is 36 device pixels a side, while the ratio of 2 keeps the painter working
    // in 18 logical units.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintAppIcon(painter, icon, QRectF(0, 0, size, size), color);
    painter.end();
    return QIcon(pixmap);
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
