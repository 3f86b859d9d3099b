/*
 * Fills its whole fixed size with one rounded box without an outline, pulsing as its base class
 * does.
 */
#include "shared/widgets/skeleton_box.h"

#include <QPainter>

namespace korvane {

SkeletonBox::SkeletonBox(int width, int height, double radius, QWidget* parent)
    : SkeletonShimmer(parent)
    , m_radius(radius)
{
    setFixedSize(width, height);
}

void SkeletonBox::paintPlaceholder(QPainter& painter)
{
    paintBox(painter, QRectF(rect()), m_radius, false);
}

} // namespace korvane
