/*
 * Paints a round icon button whose background follows the hover and press state and whose icon
 * colour follows a settable tone.
 */
#include "features/reports/presentation/reports_icon_button.h"

#include <QPainter>

namespace korvane {

ReportsIconButton::ReportsIconButton(AppIcon icon, const QString& tooltip, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint on enter and leave, which the underMouse() check in paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setFixedSize(36, 36);
}

void ReportsIconButton::setTone(AppColorToken tone)
{
    if (tone == m_tone)
        return;
    m_tone = tone;
    update();
}

void ReportsIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        // Pressed wins over hover when both hold.
        painter.setBrush(isDown() ? AppColors::surfacePressed() : AppColors::surfaceHover());
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    // A 20 px icon at offset 8 is centred: 8 + 20 + 8 = 36.
    paintAppIcon(painter, m_icon, QRectF(8, 8, 20, 20), AppColors::color(m_tone));
}

} // namespace korvane
