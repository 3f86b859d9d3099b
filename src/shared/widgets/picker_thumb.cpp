/*
 * Paints the picker's handle around a given centre, shadow first so that the disc covers its
 * middle.
 */
#include "shared/widgets/picker_thumb.h"

#include "shared/theme/app_shadows.h"

#include <QPainter>

namespace korvane {

void paintPickerThumb(QPainter& painter, const QPointF& centre, const QColor& fill)
{
    constexpr double radius = 10;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    paintShadow(painter, box, radius, AppShadow {QColor::fromRgba(0x66000000), QPointF(0, 1), 4, 0});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 2.5));
    // The pen straddles the outline, so moving it in by half of 2.5 keeps the ring within the 20
    // px box.
    painter.drawEllipse(box.adjusted(1.25, 1.25, -1.25, -1.25));
    painter.restore();
}

} // namespace korvane
