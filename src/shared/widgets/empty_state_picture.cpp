/*
 * Paints a fixed-size tile and two icons over it, taking the tile and tick colours from the theme
 * at each paint.
 */
#include "shared/widgets/empty_state_picture.h"

#include "shared/theme/app_colors.h"
#include "shared/widgets/app_icon.h"

#include <QPainter>

namespace korvane {

EmptyStatePicture::EmptyStatePicture(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(74, 74);
}

void EmptyStatePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(AppColors::surface());
    // The half-pixel origin centres the 1 px outline on whole pixels, so its straight edges stay
    // sharp under antialiasing.
    painter.drawRoundedRect(QRectF(9.5, 9.5, 55, 55), 15.5, 15.5);
    paintAppIcon(painter, AppIcon::CircleOutline, QRectF(14, 16, 16, 16), QColor::fromRgba(0xFFFFB84D));
    // Placed from the far corner, 13 px from the right and 15 px from the bottom: its top left is
    // (39, 37).
    paintAppIcon(painter, AppIcon::CheckCircle, QRectF(74 - 13 - 22, 74 - 15 - 22, 22, 22), AppColors::accent());
}

} // namespace korvane
