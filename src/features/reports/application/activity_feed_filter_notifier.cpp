/*
 * Turns each filter choice into a set of changes, applies it to a copy of the current filter and
 * hands the result to replace(), which stores and announces it.
 */
#include "features/reports/application/activity_feed_filter_notifier.h"

namespace korvane {

void ActivityFeedFilterNotifier::setProject(const std::optional<QString>& projectId, bool includeInbox)
{
    ActivityFeedFilter::Changes changes;
    if (projectId) {
        changes.projectId = projectId;
        changes.includeInbox = includeInbox;
    } else {
        // Clearing is asked for by its own flag, apart from an unset projectId. The inbox flag
        // still applies, which is how the inbox alone is chosen.
        changes.clearProject = true;
        changes.includeInbox = includeInbox;
    }
    replace(m_filter.copyWith(changes));
}

void ActivityFeedFilterNotifier::setUser(const std::optional<QString>& userId)
{
    ActivityFeedFilter::Changes changes;
    if (userId)
        changes.userId = userId;
    else
        changes.clearUser = true;
    replace(m_filter.copyWith(changes));
}

void ActivityFeedFilterNotifier::setGroups(const QSet<ActivityEventGroup>& groups)
{
    ActivityFeedFilter::Changes changes;
    changes.groups = groups;
    replace(m_filter.copyWith(changes));
}

void ActivityFeedFilterNotifier::clearAll()
{
    replace(ActivityFeedFilter{});
}

// Stores before emitting, so watchers read the new filter. It emits even when the filter is equal
// to the old one.
void ActivityFeedFilterNotifier::replace(ActivityFeedFilter filter)
{
    m_filter = std::move(filter);
    Q_EMIT changed();
}

} // namespace korvane
