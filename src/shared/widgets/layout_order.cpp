/*
 * Orders the widgets of a box or wrap layout through one shared template that compares each
 * widget's index with its wanted place.
 */
#include "shared/widgets/layout_order.h"

#include "shared/widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QWidget>

namespace korvane {

namespace {

template<typename Layout>
void arrange(Layout* layout, const QList<QWidget*>& widgets)
{
    for (int at = 0; at < widgets.size(); ++at) {
        QWidget* widget = widgets.at(at);
        // A new widget has index -1 and is inserted. Turning A B C into C A B moves C alone: A and
        // B then already stand at 1 and 2.
        if (layout->indexOf(widget) != at) {
            layout->removeWidget(widget);
            layout->insertWidget(at, widget);
        }
    }
}

} // namespace

void arrangeInOrder(QBoxLayout* layout, const QList<QWidget*>& widgets)
{
    arrange(layout, widgets);
}

void arrangeInOrder(WrapLayout* layout, const QList<QWidget*>& widgets)
{
    arrange(layout, widgets);
}

} // namespace korvane
