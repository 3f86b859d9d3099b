#include "shared/widgets/focus_ring.h"

#include "shared/theme/app_motion.h"
#include "shared/theme/app_shadows.h"

#include <QApplication>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>

namespace korvane {

FocusRing* FocusRing::attach(QWidget* control, double radius)
{
    auto* ring = new FocusRing(control, radius);
    control->setGraphicsEffect(ring);
    return ring;
}

FocusRing::FocusRing(QWidget* control, double radius)
    : QGraphicsEffect(control)
    , m_control(control)
    , m_radius(radius)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_strength = value.toDouble();
        update();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
}

void FocusRing::onFocusChanged(QWidget* now)
{
    // A late report for a control that is gone or hidden changes nothing.
    if (!m_control || !m_control->isVisible())
        return;
    const bool inside = now && (now == m_control || m_control->isAncestorOf(now));
    setFocused(inside);
}

void FocusRing::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_animation->stop();
    const double target = focused ? 1.0 : 0.0;
    const int duration = AppMotion::of(AppMotion::kFocusRingMs);
    if (duration == 0) {
        m_strength = target;
        update();
        return;
    }
    m_animation->setDuration(duration);
    m_animation->setStartValue(m_strength);
    m_animation->setEndValue(target);
    m_animation->start();
}

QRectF FocusRing::boundingRectFor(const QRectF& rect) const
{
    const double spread = AppShadows::focusRing().spreadRadius;
    return rect.adjusted(-spread, -spread, spread, spread);
}

void FocusRing::draw(QPainter* painter)
{
    if (m_strength > 0) {
        const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
        paintShadow(*painter, box, m_radius, AppShadows::focusRing(), m_strength);
    }
    drawSource(painter);
}

} // namespace korvane
