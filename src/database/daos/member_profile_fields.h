#pragma once

#include <QString>

#include <optional>

namespace korvane {

// Cached profile fields of another user to write; an absent field is left as it is.
struct MemberProfileFields
{
    std::optional<QString> email{};
    std::optional<QString> displayName{};
    std::optional<QString> avatarUrl{};
};

} // namespace korvane
