/*
 * Maps a navigation route to a drop target, which only the inbox and project routes have.
 */
#include "features/navigation/domain/task_drop_target.h"

namespace korvane {

std::optional<TaskDropTarget> taskDropTargetFor(const QString& route)
{
    if (route == QStringLiteral("/inbox"))
        return TaskDropTarget{std::nullopt};
    const QString prefix = QStringLiteral("/projects/");
    if (!route.startsWith(prefix))
        return std::nullopt;
    // Takes the last path segment as the id: "/projects/7" gives "7", while "/projects/" leaves it
    // empty.
    const QString id = route.mid(prefix.size()).section(QLatin1Char('/'), -1);
    if (id.isEmpty())
        return std::nullopt;
    return TaskDropTarget{id};
}

} // namespace korvane
