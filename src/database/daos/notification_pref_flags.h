#pragma once

#include <optional>

namespace korvane {

// The delivery switches to save for a user; an absent flag keeps its stored value
// (or takes the default, on), a present one is written.
struct NotificationPrefFlags
{
    std::optional<bool> pushEnabled;
    std::optional<bool> mentions;
    std::optional<bool> assignments;
    std::optional<bool> comments;
    std::optional<bool> membership;
    std::optional<bool> showPreview;

    bool operator==(const NotificationPrefFlags&) const = default;
};

} // namespace korvane
