#pragma once

#include "database/tables/profiles_table.h"
#include "database/tables/task_comments_table.h"

#include <optional>

namespace korvane {

// A comment with its author's profile, none when this device holds no profile for
// the author or the comment has no author.
struct CommentWithAuthor
{
    TaskCommentEntry comment;
    std::optional<ProfileEntry> author;

    bool operator==(const CommentWithAuthor&) const = default;
};

} // namespace korvane
