#pragma once

#include "shared/widgets/skeleton_shimmer.h"

namespace korvane {

// A placeholder list row: a dot and one bar, full width.
class SkeletonRow : public SkeletonShimmer
{
    Q_OBJECT

public:
    explicit SkeletonRow(int height = 44, QWidget* parent = nullptr);

protected:
    void paintPlaceholder(QPainter& painter) override;
};

} // namespace korvane
