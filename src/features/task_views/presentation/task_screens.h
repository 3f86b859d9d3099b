#pragma once

class QWidget;

namespace korvane {

class ProviderScope;
struct RouteMatch;

// The route screens of the task lists, one line each in KorvaneApp::createScreen.
// They act through the window's shell actions (navigation, confirmations) when the
// scope has them; a scope without them (tests, pictures) still shows the lists.
QWidget* createInboxScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createAssignedToMeScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createTodayScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createUpcomingScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createArchiveScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
