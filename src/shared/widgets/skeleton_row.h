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

// A loading page: `count` rows of `height`, 8 apart, at the top of a column.
QWidget* makeSkeletonRows(int count, int height, QWidget* parent = nullptr, int topMargin = 0);

} // namespace korvane
