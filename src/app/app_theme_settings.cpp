/*
 * Turns the stored settings into a brightness, an accent and a key naming the result, and applies
 * the theme only when that key differs from the caller's. The caller keeps the returned key and
 * passes it to the next call.
 */
#include "app/app_theme_settings.h"

#include "database/korvane_database.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/application/settings_repository.h"
#include "shared/providers/provider_scope.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

namespace korvane {

QString applyThemeSettings(ProviderScope& scope, KorvaneDatabase& db, bool systemPrefersDark, const QString& appliedKey)
{
    const auto live = scope.read(appSettingsProvider);
    // Read directly until the watched value arrives, so the first frame has the right theme.
    const AppSettings settings = live->value().hasData() ? live->value().value() : SettingsRepository(db).readSettings();
    const std::optional<AccentColor> accent = currentAccent(*scope.read(accentColorProvider));
    const bool dark = settings.themeMode == AppThemeMode::Dark
        || (settings.themeMode == AppThemeMode::System && systemPrefersDark);
    // Dark, no accent and a text scale of 1 give "dark#0@1". System mode on a dark desktop gives
    // the same key, so switching between the two applies nothing. The scale is part of the key so
    // that a change of scale alone applies the theme again.
    const QString key = (dark ? QStringLiteral("dark") : QStringLiteral("light")) + QLatin1Char('#')
        + QString::number(accent ? accent->argb() : 0) + QLatin1Char('@') + QString::number(AppTextStyles::textScale());
    if (key != appliedKey) {
        applyAppTheme(dark ? AppBrightness::Dark : AppBrightness::Light,
                      accent ? std::optional<QColor>(QColor::fromRgba(accent->argb())) : std::nullopt);
    }
    return key;
}

} // namespace korvane
