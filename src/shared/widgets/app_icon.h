#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace korvane {

// The kit's icons, drawn as vectors on a 24-unit grid so they stay sharp at any
// scale.
enum class AppIcon
{
    None,
    Plus,
    Search,
    Calendar,
    Folder,
    Inbox,
    CircleOutline,
    CheckCircle,
    CloudOff,
    ErrorOutline,
    Close,
    Check,
    MoreVertical,
    ArrowBack,
    Edit,
    Archive,
    Delete,
    Bell,
    Repeat,
    Flag,
    ChevronDown,
    Copy,
    AddLink,
    PersonAdd,
};

void paintAppIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color);

// Fills an icon outline drawn on the 24-unit icon grid into `box`.
void paintIconOutline(QPainter& painter, const QPainterPath& outline, const QRectF& box, const QColor& color);

} // namespace korvane
