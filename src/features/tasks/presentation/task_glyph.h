#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace korvane {

// The small line icons of the task rows, menus and sheets, drawn as strokes so
// they stay sharp at any size.
enum class TaskGlyph
{
    Calendar,
    Repeat,
    Clock,
    Pin,
    Payments,
    Flag,
    Alarm,
    Checklist,
    Inbox,
    Delete,
    Check,
    Sun,
    Weekend,
    FastForward,
    Block,
    Today,
    Add,
    PersonAdd,
    Copy,
    Link,
    Archive,
    Unarchive,
    Folder,
    ChevronLeft,
    ChevronRight,
    ChevronDown,
    ChevronUp,
    Tune,
    Event,
    Sweep,
    SubtaskArrow,
};

void paintTaskGlyph(QPainter& painter, TaskGlyph glyph, const QRectF& box, const QColor& color);

} // namespace korvane
