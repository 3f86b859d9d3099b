#pragma once

#include <QString>

namespace korvane {

// Where the overlay starts for the route the host gave ("/overlay/quick-add?due=today"
// gives "/quick-add?due=today", "/overlay/task/abc" gives "/task/abc"); anything
// else, or a task route without an id, gives "/closing".
QString overlayInitialLocation(const QString& routeName);

// What the main window opens when the overlay cannot start: the task the route
// named, else quick add for today.
QString overlayFallbackAppRoute(const QString& routeName);

} // namespace korvane
