#pragma once

#include "database/tables/profiles_table.h"
#include "database/tables/projects_table.h"
#include "database/tables/task_comment_mentions_table.h"
#include "database/tables/task_comments_table.h"
#include "database/tables/tasks_table.h"

#include <optional>

namespace korvane {

// One line of a user's mention inbox: the mention with its comment, task, the
// mentioning user's profile and the project, each missing when this device lacks it.
struct MentionInboxRow
{
    TaskCommentMentionEntry mention;
    std::optional<TaskCommentEntry> comment;
    std::optional<TaskEntry> task;
    std::optional<ProfileEntry> actor;
    std::optional<ProjectEntry> project;

    bool operator==(const MentionInboxRow&) const = default;
};

} // namespace korvane
