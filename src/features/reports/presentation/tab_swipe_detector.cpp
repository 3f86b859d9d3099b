/*
 * Turns a press and a release inside the area into a swipe step. The filter on the application
 * remembers where and when the left button went down, and at the release stepFor() judges the
 * distance and the time; a recognised step goes out through swiped().
 */
#include "features/reports/presentation/tab_swipe_detector.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace korvane {

TabSwipeDetector::TabSwipeDetector(QWidget* area)
    : QObject(area)
    , m_area(area)
{
    // Presses land on the innermost widget (a list's viewport): only the
    // application sees them all. Mouse events only; the cost is a pointer check.
    qApp->installEventFilter(this);
}

TabSwipeDetector::~TabSwipeDetector()
{
    qApp->removeEventFilter(this);
}

int TabSwipeDetector::stepFor(int dx, int dy, qint64 ms, int width)
{
    if (std::abs(dx) < kMinDistance || std::abs(dx) < 1.5 * std::abs(dy))
        return 0;
    // At least 1 ms, so a release in the same millisecond does not divide by zero. In a 600-wide
    // area, 60 px in 150 ms is 400 px/s and counts; 60 px in 1000 ms is too slow and short of the
    // 200 px third.
    const double velocity = std::abs(dx) * 1000.0 / std::max<qint64>(ms, 1);
    if (velocity < kMinVelocity && std::abs(dx) < width / 3)
        return 0;
    return dx < 0 ? 1 : -1;
}

bool TabSwipeDetector::isNarrow() const
{
    return m_area && m_area->window() && m_area->window()->width() < kNarrowWidth;
}

bool TabSwipeDetector::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_area || !m_area->isVisible() || (widget != m_area && !m_area->isAncestorOf(widget)))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress) {
        // A press on a wide window clears the flag, so its release is ignored.
        m_tracking = isNarrow();
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_pressTime.start();
        return false;
    }
    if (!m_tracking)
        return false;
    // Cleared before the drag is judged, so one press gives at most one swipe.
    m_tracking = false;
    const QPoint delta = mouse->globalPosition().toPoint() - m_pressGlobal;
    const int step = stepFor(delta.x(), delta.y(), m_pressTime.elapsed(), m_area->width());
    if (step == 0)
        return false;
    Q_EMIT swiped(step);
    return true;
}

} // namespace korvane
