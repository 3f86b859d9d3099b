#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QIcon;
class QPainter;

namespace korvane {

// The app's icons, each drawn once, as vectors on a 24-unit grid so they stay
// sharp at any scale.
enum class AppIcon
{
    None,
    // Actions
    Plus,
    PlusCircle,
    AddBox,
    Remove,
    MinusCircle,
    Close,
    Check,
    Edit,
    EditNote,
    Delete,
    DeleteSweep,
    AutoDelete,
    Archive,
    Copy,
    CopyFilled,
    Link,
    AddLink,
    Share,
    Send,
    Merge,
    OpenInNew,
    Download,
    Install,
    Logout,
    Search,
    Filter,
    FilterOff,
    FilterList,
    Tune,
    Bookmark,
    BookmarkAdd,
    // Navigation and layout
    ArrowBack,
    ChevronRight,
    ChevronDown,
    ChevronUp,
    MoreVertical,
    More,
    Menu,
    DragHandle,
    Grid,
    Apps,
    Dashboard,
    ListLayout,
    BoardLayout,
    BarChart,
    Insights,
    // Places and things
    Inbox,
    Folder,
    NewFolder,
    Tag,
    Label,
    Flag,
    FlagFilled,
    FlagCircle,
    Star,
    StarFilled,
    Dot,
    Palette,
    Picker,
    Keyboard,
    Work,
    WaterDrop,
    Devices,
    SystemUpdate,
    Badge,
    Lock,
    Key,
    // Task states
    CircleOutline,
    CheckCircle,
    CheckCircleOutline,
    Checklist,
    Block,
    PauseCircle,
    // Time
    Calendar,
    CalendarDay,
    CalendarMonth,
    CalendarRepeat,
    EventNote,
    EventAvailable,
    Week,
    Weekend,
    NextWeek,
    Sun,
    Moon,
    Twilight,
    Clock,
    Alarm,
    AlarmOff,
    Timer,
    TimeLapse,
    Hourglass,
    History,
    Repeat,
    Replay,
    Refresh,
    Restore,
    Update,
    // People and talk
    Person,
    PersonAdd,
    PersonOff,
    People,
    At,
    Chat,
    ChatBubble,
    SpeakerNotesOff,
    // Alerts and state
    Bell,
    BellActive,
    BellOff,
    BellImportant,
    Info,
    Help,
    ErrorOutline,
    Warning,
    BatteryAlert,
    Eye,
    EyeOff,
    Gear,
    // Sync
    Sync,
    SyncAlt,
    SyncProblem,
    CloudOff,
    CloudDone,
    CloudSync,
    CloudUpload,
    CloudQueue,
};

void paintAppIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color);
// The icon as a QIcon of `size` logical pixels (drawn at twice that), for buttons,
// actions and menu entries.
QIcon appQIcon(AppIcon icon, const QColor& color, int size = 18);

// Fills an icon outline drawn on the 24-unit icon grid into `box`.
void paintIconOutline(QPainter& painter, const QPainterPath& outline, const QRectF& box, const QColor& color);

} // namespace korvane
