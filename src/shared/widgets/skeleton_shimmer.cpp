/*
 * Runs the pulse shared by the loading placeholders and offers them helpers for painting their
 * shapes. Showing the widget or changing the motion setting starts or stops the looping animation,
 * each step of which asks for a repaint. paintEvent() sets the opacity for that moment and then
 * calls the subclass's paintPlaceholder(), which need not know about the animation.
 */
#include "shared/widgets/skeleton_shimmer.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace korvane {

SkeletonShimmer::SkeletonShimmer(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    // One sweep runs 0 → 2: up to full opacity and back down again.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(2.0);
    m_animation->setDuration(2 * AppMotion::kPlaceholderPulseMs);
    // A count of -1 loops until stop() is called.
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(AppMotion::notifier(), &MotionNotifier::reducedChanged, this, &SkeletonShimmer::followMotionSetting);
}

bool SkeletonShimmer::isPulsing() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double SkeletonShimmer::opacity() const
{
    if (!isPulsing())
        return kStillOpacity;
    const double sweep = m_animation->currentValue().toDouble();
    // The second half of the sweep is folded back: 1.5 becomes 0.5, which eases to 0.5 and gives
    // 0.55 + 0.45 * 0.5 = 0.775.
    const double t = sweep <= 1 ? sweep : 2 - sweep;
    return 0.55 + 0.45 * QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(t);
}

void SkeletonShimmer::followMotionSetting(bool reduced)
{
    // The setting can change while the widget is hidden; it must not start then, and showEvent()
    // reads the setting afresh later.
    if (reduced || !isVisible())
        m_animation->stop();
    else if (!isPulsing())
        m_animation->start();
    // A stopped animation sends no more values, so the still opacity needs a repaint of its own.
    update();
}

void SkeletonShimmer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followMotionSetting(AppMotion::reduced());
}

void SkeletonShimmer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void SkeletonShimmer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    paintPlaceholder(painter);
}

void SkeletonShimmer::paintBlock(QPainter& painter, const QRectF& box, double radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::surfaceHover());
    // Capped at half the shorter side, an oversized radius such as 999 turns a square block into a
    // circle: 11 for a dot of 22.
    const double r = std::min(radius, std::min(box.width(), box.height()) / 2);
    painter.drawRoundedRect(box, r, r);
}

void SkeletonShimmer::paintDotAndBar(QPainter& painter, const QRectF& inner, double dot, double barHeight)
{
    const double middle = inner.center().y();
    paintBlock(painter, QRectF(inner.left(), middle - dot / 2, dot, dot), 999);
    // The bar begins after the dot and its gap: with a dot of 16 that is 28 from the left of the
    // inner box.
    const double barLeft = inner.left() + dot + 12;
    paintBlock(painter, QRectF(barLeft, middle - barHeight / 2, inner.right() - barLeft, barHeight), 6);
}

void SkeletonShimmer::paintBox(QPainter& painter, const QRectF& box, double radius, bool outlined)
{
    painter.setPen(outlined ? QPen(AppColors::borderMuted(), 1) : Qt::NoPen);
    painter.setBrush(AppColors::surface());
    // A 1 px line is centred on its path, so half a pixel inwards puts it on whole pixels inside
    // the box; the radius shrinks by the same half to keep the outer curve.
    const QRectF shape = outlined ? box.adjusted(0.5, 0.5, -0.5, -0.5) : box;
    painter.drawRoundedRect(shape, outlined ? radius - 0.5 : radius, outlined ? radius - 0.5 : radius);
}

} // namespace korvane
