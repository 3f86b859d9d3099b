#pragma once

#include "database/tables/activity_log_table.h"
#include "database/tables/profiles_table.h"
#include "database/tables/projects_table.h"
#include "database/tables/tasks_table.h"

#include <optional>

namespace korvane {

// One line of the activity feed: the entry with its task, project and actor, each
// missing when this device does not hold that row.
struct ActivityFeedRow
{
    ActivityLogEntry entry;
    std::optional<TaskEntry> task;
    std::optional<ProjectEntry> project;
    std::optional<ProfileEntry> actor;

    bool operator==(const ActivityFeedRow&) const = default;
};

} // namespace korvane
