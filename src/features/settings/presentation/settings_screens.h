#pragma once

#include <functional>

class QString;
class QWidget;

namespace korvane {

class ProviderScope;
struct RouteMatch;

using SettingsNavigate = std::function<void(const QString& location)>;

// "/settings" and "/settings/:section" in the window: they navigate through its router.
QWidget* createSettingsScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createSettingsSectionScreen(ProviderScope& scope, const RouteMatch& match);

// The same pages with their own way to navigate; the overview follows the stored
// theme for its subtitle.
QWidget* createSettingsScreen(ProviderScope& scope, SettingsNavigate navigate);
QWidget* createSettingsSectionScreen(ProviderScope& scope, const RouteMatch& match, SettingsNavigate navigate);

} // namespace korvane
