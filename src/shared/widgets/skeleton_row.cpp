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
    paintDotAndBar(painter, QRectF(rect()).adjusted(12, 8, -12, -8), 16, 12);
}

} // namespace korvane
