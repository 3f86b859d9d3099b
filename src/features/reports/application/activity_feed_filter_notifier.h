#pragma once

#include "features/reports/domain/activity_feed_filter.h"

#include <QObject>

namespace korvane {

// Holds the activity feed's filter for the life of the window's scope; every
// operation replaces it with a new value and tells the watchers.
class ActivityFeedFilterNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const ActivityFeedFilter& filter() const { return m_filter; }

    // A project (with the inbox flag given), the inbox alone, or neither.
    void setProject(const std::optional<QString>& projectId, bool includeInbox = false);
    void setUser(const std::optional<QString>& userId);
    void setGroups(const QSet<ActivityEventGroup>& groups);
    void clearAll();

Q_SIGNALS:
    void changed();

private:
    void replace(ActivityFeedFilter filter);

    ActivityFeedFilter m_filter;
};

} // namespace korvane
