#pragma once

#include <QString>

#include <optional>

namespace korvane {

// Profile fields to write; an absent field is left as it is.
struct ProfileFields
{
    std::optional<QString> email{};
    std::optional<QString> displayName{};
    std::optional<QString> avatarUrl{};
    std::optional<QString> viewPrefs{};
};

} // namespace korvane
