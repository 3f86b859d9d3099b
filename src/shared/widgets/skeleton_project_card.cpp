/*
 * Paints an outlined box with a dot and a bar inside.
 */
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
    // At the hinted height of 38 the insets leave 14, exactly the bar's height.
    paintDotAndBar(painter, QRectF(rect()).adjusted(12, 12, -12, -12), 12, 14);
}

} // namespace korvane
