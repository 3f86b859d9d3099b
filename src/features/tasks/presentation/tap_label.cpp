/*
 * Calls a settable callback when the left mouse button is released.
 */
#include "features/tasks/presentation/tap_label.h"

#include <QMouseEvent>

namespace korvane {

void TapLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (onTap && event->button() == Qt::LeftButton)
        onTap();
}

} // namespace korvane
