/*
 * Recognises sideways swipes by filtering the mouse events of watched objects. A left press resets
 * the sums and samples, moves add to them, and the release hands the totals and the recent speed
 * to monthSwipeStep(), whose non-zero answer goes to the callback. One set of drag state serves
 * all watched objects.
 */
#include "shared/widgets/month_swipe.h"

#include <QMouseEvent>

#include <cmath>

namespace korvane {

namespace {

constexpr double kMinSwipeSpeed = 300;
constexpr double kSidewaysRatio = 1.5;
// The speed at the end of a drag is read over its last 100 ms.
constexpr quint64 kVelocityWindowMs = 100;

} // namespace

int monthSwipeStep(double sumX, double sumY, double velocityX)
{
    if (std::abs(velocityX) < kMinSwipeSpeed)
        return 0;
    if (std::abs(sumX) < kSidewaysRatio * std::abs(sumY))
        return 0;
    // For example, sums of -120 and 40 at -600 px/s pass both checks (600 >= 300, 120 >= 60) and
    // give 1.
    return velocityX < 0 ? 1 : -1;
}

MonthSwipe::MonthSwipe(std::function<void(int)> onStep, QObject* parent)
    : QObject(parent)
    , m_onStep(std::move(onStep))
{
}

void MonthSwipe::watch(QObject* target)
{
    target->installEventFilter(this);
}

void MonthSwipe::addSample(const QPointF& position, quint64 timestamp)
{
    if (!m_samples.isEmpty()) {
        m_sumX += position.x() - m_samples.last().position.x();
        m_sumY += position.y() - m_samples.last().position.y();
    }
    m_samples.append({position, timestamp});
    // Two samples stay however old, so a speed can still be computed. After a pause these are the
    // last move and the release, at nearly the same spot, so the speed falls to about 0. The sums
    // keep the whole drag.
    while (m_samples.size() > 2 && timestamp - m_samples.first().timestamp > kVelocityWindowMs)
        m_samples.removeFirst();
}

double MonthSwipe::velocityX() const
{
    if (m_samples.size() < 2)
        return 0;
    const Sample& first = m_samples.first();
    const Sample& last = m_samples.last();
    // At least 1 ms, so samples with equal timestamps do not divide by zero.
    const double seconds = std::max<quint64>(1, last.timestamp - first.timestamp) / 1000.0;
    return (last.position.x() - first.position.x()) / seconds;
}

bool MonthSwipe::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_tracking = true;
        m_sumX = 0;
        m_sumY = 0;
        m_samples.clear();
        addSample(mouse->globalPosition(), mouse->timestamp());
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_tracking && (mouse->buttons() & Qt::LeftButton))
            addSample(mouse->globalPosition(), mouse->timestamp());
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_tracking || mouse->button() != Qt::LeftButton)
            break;
        m_tracking = false;
        addSample(mouse->globalPosition(), mouse->timestamp());
        const int step = monthSwipeStep(m_sumX, m_sumY, velocityX());
        if (step != 0) {
            m_onStep(step);
            return true;
        }
        break;
    }
    default:
        break;
    }
    // The base filter returns false, so presses, moves and plain clicks still reach the widget.
    return QObject::eventFilter(watched, event);
}

} // namespace korvane
