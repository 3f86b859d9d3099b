/*
 * Draws a row of text tabs and turns clicks into a selection. Painting, hit testing and the size
 * hint take their geometry from tabRect(), so they agree on where a tab lies. A click goes through
 * setCurrentIndex(), which stores the index, schedules a repaint and then emits currentChanged().
 */
#include "features/reports/presentation/reports_tab_bar.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_text_styles.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace korvane {

namespace {
constexpr int kHeight = 44;
// Added on both sides of a label, so a tab is 28 px wider than its text.
constexpr int kTabPadding = 14;

QFont tabFont()
{
    QFont font = AppTextStyles::body().font;
    font.setWeight(QFont::DemiBold);
    return font;
}
} // namespace

ReportsTabBar::ReportsTabBar(QStringList labels, QWidget* parent)
    : QWidget(parent)
    , m_labels(std::move(labels))
{
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ReportsTabBar::setCurrentIndex(int index)
{
    // Choosing the current tab again, or an index outside the labels, neither repaints nor emits.
    if (index == m_current || index < 0 || index >= m_labels.size())
        return;
    // Stored before the signal, so a slot reading currentIndex() gets the new tab.
    m_current = index;
    update();
    Q_EMIT currentChanged(index);
}

QRect ReportsTabBar::tabRect(int index) const
{
    // Must be the font used for painting. Labels 80 and 90 px wide give tabs at x 0 and 108, with
    // widths 108 and 118.
    const QFontMetrics metrics(tabFont());
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += metrics.horizontalAdvance(m_labels[i]) + 2 * kTabPadding;
    return {x, 0, metrics.horizontalAdvance(m_labels[index]) + 2 * kTabPadding, kHeight};
}

QSize ReportsTabBar::sizeHint() const
{
    const QRect last = tabRect(static_cast<int>(m_labels.size()) - 1);
    // QRect::right() is x + width - 1, hence the + 1.
    return {last.right() + 1, kHeight};
}

void ReportsTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::borderMuted(), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    painter.setFont(tabFont());
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRect tab = tabRect(i);
        const bool selected = i == m_current;
        painter.setPen(selected ? AppColors::accent() : AppColors::textSecondary());
        painter.drawText(tab, Qt::AlignCenter, m_labels[i]);
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::accent());
            painter.drawRoundedRect(QRectF(tab.left() + 6, height() - 3, tab.width() - 12, 3), 1.5, 1.5);
        }
    }
}

void ReportsTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    for (int i = 0; i < m_labels.size(); ++i) {
        if (tabRect(i).contains(event->position().toPoint()))
            setCurrentIndex(i);
    }
}

} // namespace korvane
