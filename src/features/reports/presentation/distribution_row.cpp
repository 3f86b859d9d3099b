/*
 * Paints a label, a proportional bar and a count by hand, and passes a click to an optional
 * callback. The label is fixed at construction, while setData swaps the figures and the callback
 * in place and repaints. Whether a callback is set decides both the cursor and what tap() does.
 */
#include "features/reports/presentation/distribution_row.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvane {

DistributionRow::DistributionRow(const QString& label, int count, int max, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_count(count)
    , m_max(max)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("distributionRow"));
    setAccessibleName(label);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    // Adds up the offsets used in paintEvent. With a line height of 20 this is 41: 4 above, 20 of
    // text, a gap of 4, 5 of bar and 8 below.
    setFixedHeight(AppTextStyles::body().lineHeightPx() + 4 + 5 + 12);
}

void DistributionRow::setData(int count, int max, std::function<void()> onTap)
{
    m_count = count;
    m_max = max;
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
}

void DistributionRow::tap()
{
    if (m_onTap)
        m_onTap();
}

void DistributionRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont countFont = AppTextStyles::body().font;
    countFont.setWeight(QFont::DemiBold);
    const QString count = QString::number(m_count);
    const int countWidth = QFontMetrics(countFont).horizontalAdvance(count);
    // The count takes its own width and a gap of 12 first; label and bar share the rest. At a
    // width of 300 and a count 20 wide, left is 268.
    const int left = width() - countWidth - 12;
    const int lineHeight = AppTextStyles::body().lineHeightPx();
    painter.setFont(AppTextStyles::body().font);
    painter.setPen(AppColors::textPrimary());
    painter.drawText(QRect(0, 4, left, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(painter.font()).elidedText(m_label, Qt::ElideRight, left));
    const QRectF track(0, 4 + lineHeight + 4, left, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::surface());
    painter.drawRoundedRect(track, 2.5, 2.5);
    // A max of 0 would divide by zero. The count must not exceed max, or the fill runs past the
    // track. With a track of 268, 3 of 12 fills 67.
    if (m_max > 0 && m_count > 0) {
        painter.setBrush(AppColors::accent());
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * m_count / m_max, 5), 2.5, 2.5);
    }
    painter.setFont(countFont);
    painter.setPen(AppColors::textSecondary());
    painter.drawText(QRect(left + 12, 4, countWidth, static_cast<int>(track.bottom()) - 4), Qt::AlignRight | Qt::AlignVCenter,
                     count);
}

void DistributionRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

} // namespace korvane
