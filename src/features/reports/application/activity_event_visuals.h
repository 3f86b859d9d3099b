#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace korvane {

// The badge pictures of the activity feed.
enum class ActivityBadgeIcon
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
};

struct ActivityTextPiece
{
    QString text;
    bool emphasised = false;

    bool operator==(const ActivityTextPiece&) const = default;
};

// How one feed row looks: the badge and the sentence in pieces (emphasised pieces
// are set in the caller's bold style).
struct ActivityEventVisuals
{
    ActivityBadgeIcon icon = ActivityBadgeIcon::History;
    quint32 foreground = 0xFFFFFFFF; // ARGB
    quint32 background = 0;          // ARGB; ignored when usesSurfaceHover
    // Unknown types sit on the palette's surfaceHover colour.
    bool usesSurfaceHover = false;
    QList<ActivityTextPiece> text;

    QString plainText() const;
};

} // namespace korvane
