#include "shared/widgets/layout_order.h"

#include <QBoxLayout>
#include <QWidget>

namespace korvane {

void arrangeInOrder(QBoxLayout* layout, const QList<QWidget*>& widgets)
{
    for (int at = 0; at < widgets.size(); ++at) {
        QWidget* widget = widgets.at(at);
        if (layout->indexOf(widget) != at) {
            layout->removeWidget(widget);
            layout->insertWidget(at, widget);
        }
    }
}

} // namespace korvane
