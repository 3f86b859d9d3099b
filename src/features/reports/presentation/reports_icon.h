#pragma once

#include "features/reports/application/activity_event_visuals.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace korvane {

// Pictures of the reports screens that the kit's icon set does not have, drawn on
// the same 24-unit grid.
enum class ReportsIcon
{
    Add,
    Check,
    RadioOff,
    Remove,
    DeleteSweep,
    PersonOutline,
    ChatBubble,
    EditNote,
    SpeakerNotesOff,
    SyncAlt,
    Repeat,
    History,
    List,
    Filter,
    Apps,
    Tag,
    Group,
    ChevronRight,
    Flag,
    Today,
    Refresh,
    Search,
    Folder,
    Inbox,
    CheckCircle,
    Close,
};

ReportsIcon reportsIconFor(ActivityBadgeIcon icon);
void paintReportsIcon(QPainter& painter, ReportsIcon icon, const QRectF& box, const QColor& color);

} // namespace korvane
