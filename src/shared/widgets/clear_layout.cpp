#include "shared/widgets/clear_layout.h"

#include <QLayout>
#include <QWidget>

namespace korvane {

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hidden at once; it keeps its parent, so it still dies with the window
            // should that go first.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace korvane
