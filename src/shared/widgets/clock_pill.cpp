/*
 * Formats a time as HH:mm and paints it centred on a rounded fill. setTime asks for a new size as
 * well as a repaint, because sizeHint is measured from the text: its advance plus 12 across, the
 * font height plus 4 down.
 */
#include "shared/widgets/clock_pill.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QPainter>

namespace korvane {

ClockPill::ClockPill(int pixelSize, QWidget* parent)
    : QWidget(parent)
    , m_font(AppTextStyles::caption().font)
{
    m_font.setPixelSize(AppTextStyles::scaled(pixelSize));
    m_font.setWeight(QFont::DemiBold);
}

void ClockPill::setTime(const QTime& time)
{
    m_text = time.toString(QStringLiteral("HH:mm"));
    updateGeometry();
    update();
}

QSize ClockPill::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(m_text) + 12, metrics.height() + 4};
}

void ClockPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::surfaceHover());
    // The fill keeps its hinted height in a taller widget: 30 high with a hint of 18 puts its top
    // at 6.
    const QRectF box(0, (height() - sizeHint().height()) / 2.0, width(), sizeHint().height());
    painter.drawRoundedRect(box, 6, 6);
    painter.setFont(m_font);
    painter.setPen(AppColors::textSecondary());
    painter.drawText(box, Qt::AlignCenter, m_text);
}

} // namespace korvane
