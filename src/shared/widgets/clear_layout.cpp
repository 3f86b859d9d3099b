/*
 * Takes items from the front until none is left, going down into nested layouts; deleting the item
 * also frees spacers and emptied inner layouts.
 */
#include "shared/widgets/clear_layout.h"

#include "shared/widgets/retire_widget.h"

#include <QLayout>
#include <QWidget>

namespace korvane {

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            retireWidget(widget);
        else if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

} // namespace korvane
