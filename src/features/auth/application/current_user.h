#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The signed-in user's id, or none; never fails. The data access objects stamp it
// into user_id, created_by, updated_by and the other "who did it" columns.
std::optional<QString> currentUserId();

// Set by the sign-in code when the session changes (and by tests).
void setCurrentUserId(const std::optional<QString>& userId);

} // namespace korvane
