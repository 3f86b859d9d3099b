#pragma once

#include "shared/widgets/skeleton_shimmer.h"

namespace korvane {

// A plain placeholder box of a given size.
class SkeletonBox : public SkeletonShimmer
{
    Q_OBJECT

public:
    SkeletonBox(int width, int height, double radius = 6, QWidget* parent = nullptr);

protected:
    void paintPlaceholder(QPainter& painter) override;

private:
    double m_radius;
};

} // namespace korvane
