#pragma once

#include <stdexcept>

namespace korvane {

// The caller may not manage the project's links (not its owner or an admin).
class InviteForbiddenError : public std::runtime_error
{
public:
    InviteForbiddenError()
        : std::runtime_error("not_project_admin")
    {
    }
};

// The backend could not be reached.
class InviteOfflineError : public std::runtime_error
{
public:
    InviteOfflineError()
        : std::runtime_error("offline")
    {
    }
};

} // namespace korvane
