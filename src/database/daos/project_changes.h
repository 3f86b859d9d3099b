#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The fields an update of a project may change; an absent field keeps its value.
struct ProjectChanges
{
    std::optional<QString> name{};
    std::optional<QString> color{};
    std::optional<bool> isFavorite{};
    std::optional<bool> isArchived{};
    std::optional<bool> isEvent{};
};

} // namespace korvane
