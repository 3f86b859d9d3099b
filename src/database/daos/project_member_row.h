#pragma once

#include "database/tables/profiles_table.h"
#include "database/tables/project_members_table.h"

#include <optional>

namespace korvane {

// A membership with the member's profile, merged from the synced profile and the
// local cache; none when neither is known.
struct ProjectMemberRow
{
    ProjectMemberEntry member;
    std::optional<ProfileEntry> profile;
    bool operator==(const ProjectMemberRow&) const = default;
};

} // namespace korvane
