#pragma once

#include <QDateTime>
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
    // When the mention (or its log entry) was made; invalid when unknown.
    QDateTime createdAt;

    bool operator==(const PendingMentionNotification&) const = default;
};

} // namespace korvane
