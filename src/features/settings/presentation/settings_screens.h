#pragma once

#include <functional>

class QString;
class QWidget;

namespace korvane {

class ProviderScope;
struct RouteMatch;

using SettingsNavigate = std::function<void(const QString& location)>;

// "/settings", following the stored theme for its subtitle.
QWidget* createSettingsScreen(ProviderScope& scope, SettingsNavigate navigate);
// "/settings/:section".
QWidget* createSettingsSectionScreen(ProviderScope& scope, const RouteMatch& match, SettingsNavigate navigate);

} // namespace korvane
