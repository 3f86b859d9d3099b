#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace korvane {

// The icons of the members and invite-link screens, on the 24-unit icon grid.
enum class CollabIcon
{
    Copy,
    CopyFilled,
    Link,
    Lock,
    Info,
    RemoveCircle,
    PersonAdd,
    More,
    Close,
    Calendar,
    ChevronDown,
};

void paintCollabIcon(QPainter& painter, CollabIcon icon, const QRectF& box, const QColor& color);

} // namespace korvane
