/*
 * Paints a box's shadows into a transparent pixmap and draws that pixmap until the size, radius,
 * shadows or pixel ratio change. The box's position is not among these, so a box that only moves
 * reuses the picture.
 */
#include "shared/theme/cached_shadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

bool sameShadow(const AppShadow& a, const AppShadow& b)
{
    return a.color == b.color && a.offset == b.offset && a.blurRadius == b.blurRadius && a.spreadRadius == b.spreadRadius;
}

// How far the shadows reach past the box on any side.
double reachOf(const QList<AppShadow>& shadows)
{
    double reach = 0;
    for (const AppShadow& shadow : shadows) {
        const double offset = std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()));
        // One margin serves all four sides, so the larger offset axis counts. An offset of (0, 8),
        // a blur of 24 and no spread reach 8 + 12 = 20, which gives a margin of 21.
        reach = std::max(reach, offset + shadow.spreadRadius + shadow.blurRadius / 2);
    }
    return std::ceil(reach) + 1;
}

} // namespace

bool CachedShadow::holds(const QSizeF& size, double radius, const QList<AppShadow>& shadows, qreal pixelRatio) const
{
    return !m_pixmap.isNull() && m_size == size && m_radius == radius && m_pixmap.devicePixelRatio() == pixelRatio
        && std::equal(shadows.cbegin(), shadows.cend(), m_shadows.cbegin(), m_shadows.cend(), sameShadow);
}

void CachedShadow::paint(QPainter& painter, const QRectF& box, double radius, const QList<AppShadow>& shadows)
{
    // A painter without a device counts as an ordinary screen.
    const qreal pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (!holds(box.size(), radius, shadows, pixelRatio)) {
        m_size = box.size();
        m_radius = radius;
        m_shadows = shadows;
        m_margin = reachOf(shadows);
        // A 200 × 100 box with a margin of 21 needs 242 × 142, which at a pixel ratio of 2 is 484
        // × 284 real pixels.
        const QSizeF logical = box.size() + QSizeF(2 * m_margin, 2 * m_margin);
        m_pixmap = QPixmap((logical * pixelRatio).toSize());
        // Set before the painter opens, so the shadows are painted in device-independent
        // coordinates.
        m_pixmap.setDevicePixelRatio(pixelRatio);
        m_pixmap.fill(Qt::transparent);
        QPainter into(&m_pixmap);
        for (const AppShadow& shadow : shadows)
            paintShadow(into, QRectF(QPointF(m_margin, m_margin), box.size()), radius, shadow);
    }
    // Shifted back by the margin, so the box's corner in the pixmap lands on the real one.
    painter.drawPixmap(box.topLeft() - QPointF(m_margin, m_margin), m_pixmap);
}

} // namespace korvane
