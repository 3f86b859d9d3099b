#include "shared/widgets/skeleton_project_card.h"

#include <QPainter>

namespace korvane {

SkeletonProjectCard::SkeletonProjectCard(QWidget* parent)
    : SkeletonShimmer(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SkeletonProjectCard::paintPlaceholder(QPainter& painter)
{
    paintBox(painter, QRectF(rect()), 12, true);
    const QRectF inner = QRectF(rect()).adjusted(12, 12, -12, -12);
    const double middle = inner.center().y();
    paintBlock(painter, QRectF(inner.left(), middle - 6, 12, 12), 999);
    const double left = inner.left() + 12 + 12;
    paintBlock(painter, QRectF(left, middle - 7, inner.right() - left, 14), 6);
}

} // namespace korvane
