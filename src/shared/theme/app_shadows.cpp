/*
 * Describes the application's shadows and paints them as filled rounded rectangles. The
 * descriptions take their colours from the theme at the moment of the call, so they must be asked
 * for again after a theme or accent change. paintShadow also fills the area under the box, so the
 * box has to be drawn after it.
 */
#include "shared/theme/app_shadows.h"

#include "shared/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace korvane {

QList<AppShadow> AppShadows::dialog()
{
    const QColor color = AppColors::isDark() ? QColor::fromRgba(0x66000000) : QColor::fromRgba(0x1F1E2A44);
    return {AppShadow {color, QPointF(0, 18), 32, 0}};
}

AppShadow AppShadows::focusRing()
{
    return AppShadow {withOpacity(AppColors::accent(), 0.18), QPointF(0, 0), 0, 3};
}

void paintShadow(QPainter& painter, const QRectF& box, double radius, const AppShadow& shadow, double strength)
{
    // Returns before save(), so the painter's state stack stays balanced.
    if (strength <= 0 || shadow.color.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = box.translated(shadow.offset).adjusted(-shadow.spreadRadius, -shadow.spreadRadius,
                                                              shadow.spreadRadius, shadow.spreadRadius);
    const double baseRadius = radius + shadow.spreadRadius;
    if (shadow.blurRadius <= 0) {
        QColor color = shadow.color;
        color.setAlphaF(float(color.alphaF() * strength));
        painter.setBrush(color);
        painter.drawRoundedRect(base, baseRadius, baseRadius);
        painter.restore();
        return;
    }
    // A Gaussian blur approximated by stacked rings that fade outwards: cheap, and
    // smooth enough at the sizes used.
    const int steps = std::max(4, int(shadow.blurRadius / 2));
    const double reach = shadow.blurRadius / 2;
    QColor color = shadow.color;
    const double totalAlpha = color.alphaF() * strength;
    // Each ring also covers the ones inside it, so alpha builds up towards the box. A blur of 32
    // gives 16 rings, grown by 16 down to 1.
    for (int i = steps; i >= 1; --i) {
        const double t = double(i) / steps;
        const double grow = reach * t;
        QColor ring = color;
        // For 16 rings the outermost gets 1.6 × 0.2 / 16 = 0.02 of the total alpha and the
        // innermost 0.095.
        ring.setAlphaF(float(totalAlpha / steps * 1.6 * (1 - t * 0.8)));
        painter.setBrush(ring);
        const QRectF r = base.adjusted(-grow, -grow, grow, grow);
        painter.drawRoundedRect(r, baseRadius + grow, baseRadius + grow);
    }
    painter.restore();
}

} // namespace korvane
