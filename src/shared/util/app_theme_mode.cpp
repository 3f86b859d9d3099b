/*
 * Maps theme modes to their stored names and back; the reverse lookup tries the forward mapping,
 * so each spelling stands in one place.
 */
#include "shared/util/app_theme_mode.h"

namespace korvane {

QString appThemeModeName(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::System:
        return QStringLiteral("system");
    case AppThemeMode::Light:
        return QStringLiteral("light");
    case AppThemeMode::Dark:
        return QStringLiteral("dark");
    }
    Q_UNREACHABLE();
}

std::optional<AppThemeMode> appThemeModeFromName(const QString& name)
{
    // A new mode must join this list too, or its stored name reads back as none.
    for (AppThemeMode mode : {AppThemeMode::System, AppThemeMode::Light, AppThemeMode::Dark}) {
        if (appThemeModeName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

} // namespace korvane
