#pragma once

class QWidget;

namespace korvane {

class ProviderScope;
struct RouteMatch;

// The screen of a route, built by its feature's factory; a route without one gets
// the placeholder.
QWidget* createRouteScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
