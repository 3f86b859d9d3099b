/*
 * Draws a faint full circle with a brighter arc on top and turns the arc by a timer that runs from
 * show to hide.
 */
#include "shared/widgets/progress_ring.h"

#include "shared/theme/app_colors.h"

#include <QPainter>
#include <QTimerEvent>

namespace korvane {

ProgressRing::ProgressRing(int size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(size, size);
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = qMax(2.0, m_size / 10.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    painter.setPen(QPen(AppColors::accentMuted(), pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(AppColors::accent(), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes a
    // growing angle turn the 100 degree arc clockwise.
    painter.drawArc(box, -m_angle * 16, 100 * 16);
}

void ProgressRing::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer)
        return;
    // Twelve degrees every 33 ms is 30 ticks, about one second, per turn.
    m_angle = (m_angle + 12) % 360;
    update();
}

// Spins only while visible: a hidden ring costs nothing.
void ProgressRing::showEvent(QShowEvent*)
{
    if (!m_timer)
        m_timer = startTimer(33);
}

void ProgressRing::hideEvent(QHideEvent*)
{
    if (m_timer)
        killTimer(m_timer);
    // Zero means no timer, which lets the next show start one.
    m_timer = 0;
}

} // namespace korvane
