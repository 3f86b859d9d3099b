#pragma once

#include <stdexcept>

namespace korvane {

// The caller may not manage the project's guest links (not its owner or an admin).
class GuestAdminForbiddenError : public std::runtime_error
{
public:
    GuestAdminForbiddenError()
        : std::runtime_error("not_project_admin")
    {
    }
};

// The backend could not be reached.
class GuestAdminOfflineError : public std::runtime_error
{
public:
    GuestAdminOfflineError()
        : std::runtime_error("offline")
    {
    }
};

} // namespace korvane
