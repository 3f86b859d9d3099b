#pragma once

#include <QString>

namespace korvane {

// A mention of the signed-in user that may still need its notification.
struct PendingMentionNotification
{
    // The mention's id, or "legacy:<activity id>" for one known only from the log.
    QString id;
    QString taskId;
    QString title;
    QString preview;

    bool operator==(const PendingMentionNotification&) const = default;
};

} // namespace korvane
