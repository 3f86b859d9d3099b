/*
 * Plays a one-off slide between two pixmaps. The overlay owns its animation, each tick stores the
 * progress and repaints, and the end deletes the overlay, so a caller must not hold the returned
 * pointer unguarded.
 */
#include "features/reports/presentation/page_slide_overlay.h"

#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace korvane {

PageSlideOverlay* PageSlideOverlay::play(QWidget* area, const QPixmap& before, const QPixmap& after, int direction)
{
    const int duration = AppMotion::of(kSlideMs);
    if (!area || !area->parentWidget() || duration <= 0 || before.isNull() || after.isNull())
        return nullptr;
    auto* overlay = new PageSlideOverlay(area, before, after, direction);
    auto* animation = new QVariantAnimation(overlay);
    animation->setDuration(duration);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, overlay, [overlay](const QVariant& value) {
        overlay->m_progress = value.toReal();
        overlay->update();
    });
    connect(animation, &QVariantAnimation::finished, overlay, &QObject::deleteLater);
    animation->start();
    return overlay;
}

PageSlideOverlay::PageSlideOverlay(QWidget* area, QPixmap before, QPixmap after, int direction)
    : QWidget(area->parentWidget())
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_direction(direction)
{
    setObjectName(QStringLiteral("pageSlide"));
    // Pointer input goes on to the real page underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(area->geometry());
    raise();
    show();
}

void PageSlideOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::bg());
    // At a width of 400 and progress 0.25, direction +1 puts the old page at -100 and the new one
    // at 300; direction -1 puts them at 100 and -300.
    const qreal shift = m_progress * width() * m_direction;
    painter.drawPixmap(QPointF(-shift, 0), m_before);
    painter.drawPixmap(QPointF(m_direction * width() - shift, 0), m_after);
}

} // namespace korvane
