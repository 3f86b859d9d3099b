/*
 * Paints a disc in the colour its callback returns at that moment, so the owner must call update()
 * after a change.
 */
#include "shared/widgets/color_preview.h"

#include "shared/theme/app_colors.h"

#include <QPainter>

namespace korvane {

ColorPreview::ColorPreview(std::function<QColor()> color, QWidget* parent)
    : QWidget(parent)
    , m_color(std::move(color))
{
    setObjectName(QStringLiteral("colorPreview"));
    setFixedSize(38, 38);
}

void ColorPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.setBrush(m_color());
    // Inset by half the pen's width, so the outline is not clipped at the widget's edge.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace korvane
