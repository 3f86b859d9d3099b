/*
 * Derives changed copies of the feed's filter and translates it into the filter the activity log
 * takes.
 */
#include "features/reports/domain/activity_feed_filter.h"

namespace korvane {

ActivityFeedFilter ActivityFeedFilter::copyWith(const Changes& changes) const
{
    ActivityFeedFilter copy = *this;
    if (changes.groups)
        copy.groups = *changes.groups;
    if (changes.projectId)
        copy.projectId = changes.projectId;
    if (changes.userId)
        copy.userId = changes.userId;
    if (changes.includeInbox)
        copy.includeInbox = *changes.includeInbox;
    // An unset optional means "keep", so clearing needs its own flag. Checked last, it wins over
    // an id given in the same Changes.
    if (changes.clearProject)
        copy.projectId.reset();
    if (changes.clearUser)
        copy.userId.reset();
    return copy;
}

bool ActivityFeedFilter::isDefault() const
{
    return groups.isEmpty() && !projectId && !userId && !includeInbox;
}

ActivityLogFilter ActivityFeedFilter::toLogFilter() const
{
    ActivityLogFilter filter;
    for (const ActivityEventGroup group : groups)
        filter.types.unite(activityTypesOf(group));
    // projectId itself stays stored, so switching includeInbox off brings the earlier project
    // back.
    filter.projectId = includeInbox ? std::optional<QString>(ActivityLogFilter::kInboxProjectId) : projectId;
    filter.userId = userId;
    return filter;
}

} // namespace korvane
