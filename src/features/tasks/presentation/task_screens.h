#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace korvane {

class ProviderScope;

// The route screens of the task lists, for KorvaneApp::createScreen. `navigate`
// opens a location (the task editor's "/task/<id>").
QWidget* createInboxScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate);
QWidget* createAssignedToMeScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate);
QWidget* createTodayScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate);
QWidget* createUpcomingScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate);
QWidget* createArchiveScreen(ProviderScope& scope, const std::function<void(const QString&)>& navigate);

} // namespace korvane
