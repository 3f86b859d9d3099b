#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace korvane {

// The line icons of the palette, the search and filters screens and the display
// panel, drawn as vectors on a 24-unit grid.
enum class CommandIcon
{
    None,
    Search,
    AddTask,
    NewFolder,
    History,
    EventAvailable,
    Inbox,
    CalendarDay,
    CalendarMonth,
    EventNote,
    Grid,
    BarChart,
    Settings,
    Person,
    PersonOff,
    DarkMode,
    LightMode,
    Checklist,
    CircleCheck,
    CircleEmpty,
    CircleFilled,
    Label,
    Tag,
    OpenInNew,
    Replay,
    Flag,
    FlagFilled,
    FlagCircle,
    Bell,
    BellOff,
    Folder,
    Copy,
    Archive,
    Delete,
    Today,
    Sun,
    Weekend,
    NextWeek,
    Close,
    TimeLapse,
    Twilight,
    Clock,
    ChevronRight,
    ArrowBack,
    Tune,
    ListLayout,
    BoardLayout,
    FilterOff,
    Filter,
    Bookmark,
    BookmarkAdd,
    WaterDrop,
    Insights,
    TaskDone,
    More,
    Add,
    Help,
};

void paintCommandIcon(QPainter& painter, CommandIcon icon, const QRectF& box, const QColor& color);

} // namespace korvane
