/*
 * Lists the feed filter's event groups and maps each to its activity-log type strings, which
 * ActivityFeedFilter::toLogFilter merges into one set.
 */
#include "features/reports/domain/activity_event_group.h"

namespace korvane {

const QList<ActivityEventGroup>& allActivityEventGroups()
{
    // Built once and returned by reference. A new enumerator needs an entry here as well as a case
    // in activityTypesOf.
    static const QList<ActivityEventGroup> groups{
        ActivityEventGroup::Added,        ActivityEventGroup::Modified, ActivityEventGroup::Completed,
        ActivityEventGroup::Uncompleted,  ActivityEventGroup::Deleted,  ActivityEventGroup::CommentAdded,
        ActivityEventGroup::CommentDeleted,
    };
    return groups;
}

QSet<QString> activityTypesOf(ActivityEventGroup group)
{
    switch (group) {
    case ActivityEventGroup::Added: return {QStringLiteral("task_created")};
    case ActivityEventGroup::Modified:
        return {QStringLiteral("task_modified"), QStringLiteral("task_assigned"),
                QStringLiteral("recurring_task_advanced")};
    case ActivityEventGroup::Completed: return {QStringLiteral("task_completed")};
    case ActivityEventGroup::Uncompleted: return {QStringLiteral("task_uncompleted")};
    case ActivityEventGroup::Deleted: return {QStringLiteral("task_deleted"), QStringLiteral("tasks_bulk_deleted")};
    case ActivityEventGroup::CommentAdded: return {QStringLiteral("comment_added")};
    case ActivityEventGroup::CommentDeleted: return {QStringLiteral("comment_deleted")};
    }
    // Reached only by a value outside the enumerators, since each of the seven returns above; an
    // empty set adds nothing to a merged filter.
    return {};
}

} // namespace korvane
