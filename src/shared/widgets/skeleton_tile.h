#pragma once

#include "shared/widgets/skeleton_shimmer.h"

#include <QMargins>

namespace korvane {

// A placeholder task card: a dot, a full bar and a short bar. Tighter padding in windows
// narrower than 900.
class SkeletonTile : public SkeletonShimmer
{
    Q_OBJECT

public:
    static constexpr int kCompactBelowWidth = 900;

    explicit SkeletonTile(QWidget* parent = nullptr);

    QMargins padding() const;
    QSize sizeHint() const override;

protected:
    void paintPlaceholder(QPainter& painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace korvane
