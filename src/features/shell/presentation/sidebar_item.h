#pragma once

#include "shared/widgets/app_icon.h"

#include <QColor>
#include <QString>

#include <optional>

namespace korvane {

// One row of the sidebar: where it leads, what it shows.
struct SidebarItem
{
    QString route;
    QString title;
    AppIcon icon = AppIcon::Dot;
    std::optional<int> count;
    std::optional<QColor> color;

    bool operator==(const SidebarItem&) const = default;
};

// Whether the row of `route` is the active one on `path`.
bool isSidebarRouteActive(const QString& path, const QString& route);

// The project id of a "/projects/<id>…" route; none for other routes.
std::optional<QString> projectIdFromRoute(const QString& route);

} // namespace korvane
