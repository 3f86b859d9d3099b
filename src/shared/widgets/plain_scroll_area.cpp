/*
 * Builds see-through scroll areas, either bare or wrapped around a page that holds a width-limited
 * column.
 */
#include "shared/widgets/plain_scroll_area.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace korvane {

QScrollArea* makePlainScrollArea(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QScrollArea* makeCentredScrollPage(QWidget* column, int maxColumnWidth, QMargins padding)
{
    QScrollArea* scroll = makePlainScrollArea();
    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(padding);
    column->setMaximumWidth(maxColumnWidth);
    centring->addWidget(column, 1, Qt::AlignTop);
    scroll->setWidget(page);
    // This has to follow setWidget(), which turns the page's background filling on; set earlier,
    // it would be undone and the page would be opaque.
    page->setAutoFillBackground(false);
    return scroll;
}

} // namespace korvane
