#pragma once

#include "shared/theme/app_shadows.h"

#include <QPixmap>
#include <QSizeF>

namespace korvane {

// The shadows of one rounded box, painted once into a pixmap and drawn from it while
// the box keeps its size, its radius and its shadows. A large box's stacked rings
// fill its whole area once per ring: a window's worth of fills on every repaint.
class CachedShadow
{
public:
    void paint(QPainter& painter, const QRectF& box, double radius, const QList<AppShadow>& shadows);

private:
    bool holds(const QSizeF& size, double radius, const QList<AppShadow>& shadows, qreal pixelRatio) const;

    QPixmap m_pixmap;
    QSizeF m_size;
    double m_radius = 0;
    QList<AppShadow> m_shadows;
    // Where the box's corner lies in the pixmap, in device-independent pixels.
    double m_margin = 0;
};

} // namespace korvane
