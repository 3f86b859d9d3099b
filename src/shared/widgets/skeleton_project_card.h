#pragma once

#include "shared/widgets/skeleton_shimmer.h"

namespace korvane {

// A placeholder project row: a small dot and one bar.
class SkeletonProjectCard : public SkeletonShimmer
{
    Q_OBJECT

public:
    explicit SkeletonProjectCard(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {280, 14 + 24}; }

protected:
    void paintPlaceholder(QPainter& painter) override;
};

} // namespace korvane
