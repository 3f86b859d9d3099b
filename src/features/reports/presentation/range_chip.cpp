/*
 * Draws a small day-count pill and calls a callback when it is tapped. Day count, selection and
 * callback are taken once in the constructor, and the class offers no setter, so showing another
 * choice takes a new chip.
 */
#include "features/reports/presentation/range_chip.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvane {

RangeChip::RangeChip(int days, bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_label(QString::number(days) + QStringLiteral("д"))
    , m_selected(selected)
    , m_onTap(std::move(onTap))
{
    // The object name carries the day count, so 7 gives "range7".
    setObjectName(QStringLiteral("range%1").arg(days));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_label);
    setFixedSize(44, 28);
}

void RangeChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = AppTextStyles::bodySmall().font;
    font.setWeight(m_selected ? QFont::Bold : QFont::Medium);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(AppColors::accent(), 0.16));
        // Radius 14 is half the 28 px height, which makes the ends full half circles.
        painter.drawRoundedRect(QRectF(rect()), 14, 14);
    }
    painter.setFont(font);
    painter.setPen(m_selected ? AppColors::accent() : AppColors::textMuted());
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

void RangeChip::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the chip does nothing, so dragging off cancels the tap.
    if (rect().contains(event->position().toPoint()))
        tap();
}

} // namespace korvane
