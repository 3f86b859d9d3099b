#pragma once

#include <QColor>
#include <QRectF>

class QIcon;
class QPainter;

namespace korvane {

// The shell's line icons, drawn as vectors so they stay sharp at any scale.
enum class ShellIconKind
{
    Inbox,
    CalendarDay,
    EventNote,
    Person,
    Grid,
    CheckCircle,
    BarChart,
    Archive,
    Dashboard,
    Gear,
    Folder,
    Dot,
    Tag,
    Search,
    Menu,
    Add,
    At,
    Bell,
    Close,
    Check,
    Copy,
    Delete,
    Star,
    StarFilled,
    Edit,
    Link,
    ArrowUp,
    ArrowDown,
    More,
};

void paintShellIcon(QPainter& painter, ShellIconKind kind, const QRectF& box, const QColor& color);
// The icon as a QIcon of `size` logical pixels, for buttons.
QIcon shellIcon(ShellIconKind kind, const QColor& color, int size = 18);

} // namespace korvane
