#pragma once

#include <QStringList>

namespace korvane {

// The mention rows one comment save added or restored, and those it removed.
struct MentionSyncResult
{
    QStringList addedIds;
    QStringList removedIds;

    bool isEmpty() const { return addedIds.isEmpty() && removedIds.isEmpty(); }
    bool operator==(const MentionSyncResult&) const = default;
};

} // namespace korvane
