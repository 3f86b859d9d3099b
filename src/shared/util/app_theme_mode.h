#pragma once

#include <QString>

#include <optional>

namespace korvane {

// The colour theme: follow the system, or always light or dark.
enum class AppThemeMode
{
    System,
    Light,
    Dark,
};

// The stored form: "system", "light", "dark".
QString appThemeModeName(AppThemeMode mode);
// Exact, case-sensitive match of a stored name; anything else is none.
std::optional<AppThemeMode> appThemeModeFromName(const QString& name);

} // namespace korvane
