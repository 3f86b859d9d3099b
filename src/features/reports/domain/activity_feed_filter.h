#pragma once

#include "database/daos/activity_log_filter.h"
#include "features/reports/domain/activity_event_group.h"

#include <QSet>
#include <QString>

#include <optional>

namespace korvane {

// What the activity feed shows: chosen event groups (none = every type), one project
// or the inbox, and one actor.
struct ActivityFeedFilter
{
    QSet<ActivityEventGroup> groups;
    std::optional<QString> projectId;
    std::optional<QString> userId;
    // Only entries without a project; it wins over projectId.
    bool includeInbox = false;

    struct Changes
    {
        std::optional<QSet<ActivityEventGroup>> groups;
        std::optional<QString> projectId;
        std::optional<QString> userId;
        std::optional<bool> includeInbox;
        bool clearProject = false;
        bool clearUser = false;
    };
    ActivityFeedFilter copyWith(const Changes& changes) const;

    bool isDefault() const;
    ActivityLogFilter toLogFilter() const;

    bool operator==(const ActivityFeedFilter&) const = default;
};

} // namespace korvane
