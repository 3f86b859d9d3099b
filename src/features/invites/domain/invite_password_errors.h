#pragma once

#include <stdexcept>

namespace korvane {

// The invite asks for a password and none was given.
class InvitePasswordRequiredError : public std::runtime_error
{
public:
    InvitePasswordRequiredError()
        : std::runtime_error("invite_password_required")
    {
    }
};

// The password given for the invite is wrong.
class InvitePasswordInvalidError : public std::runtime_error
{
public:
    InvitePasswordInvalidError()
        : std::runtime_error("invite_password_invalid")
    {
    }
};

} // namespace korvane
