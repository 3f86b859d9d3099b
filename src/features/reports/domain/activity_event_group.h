#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace korvane {

// The event-type choices of the activity feed's filter, in the order they are offered.
enum class ActivityEventGroup
{
    Added,
    Modified,
    Completed,
    Uncompleted,
    Deleted,
    CommentAdded,
    CommentDeleted,
};

const QList<ActivityEventGroup>& allActivityEventGroups();
// The activity-log types a group selects. "comment_edited" is in no group.
QSet<QString> activityTypesOf(ActivityEventGroup group);

inline size_t qHash(ActivityEventGroup group, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(group), seed);
}

} // namespace korvane
