/*
 * Draws an icon through Qt's global pixmap cache, rendering it on a miss and copying the pixmap on
 * later calls. Painters that scale, rotate or shear bypass the cache and draw the icon directly.
 */
#include "features/habits/presentation/habit_cell_icon.h"

#include <QPaintDevice>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace korvane {

void paintHabitCellIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color)
{
    const QTransform& transform = painter.worldTransform();
    // Cached only where the pixmap lands on whole device pixels the same way.
    if (transform.type() > QTransform::TxTranslate) {
        paintAppIcon(painter, icon, box, color);
        return;
    }
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QPointF origin = transform.map(box.topLeft());
    // An origin of (10.25, 7.5) splits into (10, 7) for placing the pixmap and (0.25, 0.5) for
    // drawing inside it. The fraction is part of the key, so cells with different offsets do not
    // share a pixmap.
    const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
    const QPointF fraction = origin - whole;
    const QString key = QStringLiteral("habit-cell-icon:%1:%2:%3:%4:%5:%6:%7")
                            .arg(int(icon))
                            .arg(color.rgba())
                            .arg(ratio)
                            .arg(box.width())
                            .arg(box.height())
                            .arg(fraction.x())
                            .arg(fraction.y());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // The fraction moves the icon by less than one unit, so one more unit each way keeps it
        // from being cut off: a 12-unit box at ratio 2 gets 26 pixels.
        const QSize size(int(std::ceil((box.width() + 1) * ratio)), int(std::ceil((box.height() + 1) * ratio)));
        pixmap = QPixmap(size);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter cached(&pixmap);
        cached.setRenderHints(painter.renderHints());
        paintAppIcon(cached, icon, QRectF(fraction, box.size()), color);
        cached.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter.save();
    // The origin already includes the painter's translation, which would otherwise be applied
    // twice.
    painter.resetTransform();
    painter.drawPixmap(whole, pixmap);
    painter.restore();
}

} // namespace korvane
