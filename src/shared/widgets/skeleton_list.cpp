/*
 * Stacks the given number of placeholder tiles, 8 apart.
 */
#include "shared/widgets/skeleton_list.h"

#include "shared/widgets/skeleton_tile.h"

#include <QVBoxLayout>

namespace korvane {

SkeletonList::SkeletonList(int count, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("skeletonList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (int i = 0; i < count; ++i)
        column->addWidget(new SkeletonTile(this));
    // The stretch takes the spare height, so the tiles stay together at the top.
    column->addStretch(1);
}

} // namespace korvane
