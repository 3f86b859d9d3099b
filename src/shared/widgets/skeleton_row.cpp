/*
 * Paints placeholder rows of a fixed height and builds whole columns of them for loading pages.
 */
#include "shared/widgets/skeleton_row.h"

#include <QVBoxLayout>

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
    // A row 44 high keeps 28 inside, where the dot of 16 and the bar of 12 share one centre line.
    paintDotAndBar(painter, QRectF(rect()).adjusted(12, 8, -12, -8), 16, 12);
}

// The page owns its rows; without a parent, the page belongs to the caller.
QWidget* makeSkeletonRows(int count, int height, QWidget* parent, int topMargin)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, topMargin, 0, 0);
    column->setSpacing(8);
    for (int i = 0; i < count; ++i)
        column->addWidget(new SkeletonRow(height, page));
    column->addStretch(1);
    return page;
}

} // namespace korvane
