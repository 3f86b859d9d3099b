/*
 * Matches sidebar rows against the current path and reads project ids from routes.
 */
#include "features/shell/presentation/sidebar_item.h"

#include "features/shell/domain/shell_shortcuts.h"

namespace korvane {

bool isSidebarRouteActive(const QString& path, const QString& route)
{
    // Matched exactly, or this row would light up along with the row of an open project.
    if (route == QStringLiteral("/projects"))
        return path == route;
    if (path == route)
        return true;
    if (route == QStringLiteral("/"))
        return false;
    // The added slash lets "/a" match "/a/b" but not "/ab".
    return path.startsWith(route + QLatin1Char('/'));
}

std::optional<QString> projectIdFromRoute(const QString& route)
{
    return activeProjectId(route);
}

} // namespace korvane
