#include "shared/widgets/skeleton_row.h"

#include <QPainter>

namespace korvane {

SkeletonRow::SkeletonRow(int height, QWidget* parent)
    : SkeletonShimmer(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SkeletonRow::paintPlaceholder(QPainter& painter)
{
    paintBox(painter, QRectF(rect()), 8, true);
    const QRectF inner = QRectF(rect()).adjusted(12, 8, -12, -8);
    const double middle = inner.center().y();
    paintBlock(painter, QRectF(inner.left(), middle - 8, 16, 16), 999);
    const double barLeft = inner.left() + 16 + 12;
    paintBlock(painter, QRectF(barLeft, middle - 6, inner.right() - barLeft, 12), 6);
}

} // namespace korvane
