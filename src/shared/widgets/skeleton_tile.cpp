/*
 * Paints a placeholder card with a dot and two bars, and sizes it by the width of its window. The
 * padding is worked out afresh for each size hint and each paint. An event filter on the window
 * tells the layout when the hint may have changed.
 */
#include "shared/widgets/skeleton_tile.h"

#include <QEvent>
#include <QPainter>

namespace korvane {

namespace {

// The first bar, the gap and the second bar; paintPlaceholder() repeats these numbers, so change
// both together.
constexpr int kContentHeight = 14 + 8 + 12;

} // namespace

SkeletonTile::SkeletonTile(QWidget* parent)
    : SkeletonShimmer(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QMargins SkeletonTile::padding() const
{
    const bool compact = window()->width() < kCompactBelowWidth;
    return compact ? QMargins(12, 12, 12, 12) : QMargins(16, 14, 16, 14);
}

QSize SkeletonTile::sizeHint() const
{
    const QMargins pad = padding();
    // The content's 34 gives a height of 58 in a compact window and 62 in a wider one.
    return {320, kContentHeight + pad.top() + pad.bottom()};
}

void SkeletonTile::showEvent(QShowEvent* event)
{
    // The base class starts the pulse here. The window is looked up on each show, and installing
    // the same filter again does not make it run twice.
    SkeletonShimmer::showEvent(event);
    // The padding follows the window's width.
    if (window() != this)
        window()->installEventFilter(this);
    updateGeometry();
}

bool SkeletonTile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::Resize)
        updateGeometry();
    return SkeletonShimmer::eventFilter(watched, event);
}

void SkeletonTile::paintPlaceholder(QPainter& painter)
{
    paintBox(painter, QRectF(rect()), 12, true);
    const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(padding()));
    const double middle = inner.center().y();
    paintBlock(painter, QRectF(inner.left(), middle - 11, 22, 22), 999);
    const double left = inner.left() + 22 + 12;
    const double top = middle - kContentHeight / 2.0;
    paintBlock(painter, QRectF(left, top, inner.right() - left, 14), 6);
    // The second bar stops at 180, or earlier where the card is too narrow for that.
    paintBlock(painter, QRectF(left, top + 14 + 8, std::min(180.0, inner.right() - left), 12), 6);
}

} // namespace korvane
