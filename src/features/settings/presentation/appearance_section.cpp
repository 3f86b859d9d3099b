/*
 * Adds the theme dropdown and the accent colour choice to the card. Choices go out to the
 * controllers inside runUserWrite(); the values to show come back by another way, the settings
 * callback for the theme and a live query for the accent.
 */
#include "features/settings/application/appearance_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_providers.h"
#include "features/settings/presentation/accent_color_setting.h"
#include "features/settings/presentation/settings_card.h"
#include "features/settings/presentation/settings_dropdown.h"
#include "features/settings/presentation/settings_sections.h"
#include "shared/widgets/user_write.h"

namespace korvane {

void addAppearanceSection(SettingsCard& card, SettingsPageContext& context)
{
    auto controller = context.scope.read(settingsControllerProvider);
    auto* theme = new SettingsDropdown(QStringLiteral("Тема"), AppIcon::Sun);
    theme->setObjectName(QStringLiteral("themeDropdown"));
    // The theme mode travels as an int inside the QVariant: the items below store
    // int(AppThemeMode), and the cast here turns it back.
    QObject::connect(theme, &SettingsDropdown::chosen, theme, [theme, controller](const QVariant& value) {
        runUserWrite(theme, [&] { controller->setThemeMode(AppThemeMode(value.toInt())); });
    });
    context.onSettings([theme](const AppSettings& settings) {
        theme->setItems({{QStringLiteral("Как в системе"), int(AppThemeMode::System)},
                         {QStringLiteral("Светлая"), int(AppThemeMode::Light)},
                         {QStringLiteral("Тёмная"), int(AppThemeMode::Dark)}},
                        int(settings.themeMode));
    });
    card.addChild(theme);

    auto appearance = context.scope.read(appearanceControllerProvider);
    // The page serves as the widget for the write because `accent` is still being constructed when
    // its callback is made.
    auto* accent = new AccentColorSetting([appearance, page = context.page](const std::optional<AccentColor>& color) {
        runUserWrite(page, [&] { appearance->setAccentColor(color); });
    });
    auto live = context.scope.read(accentColorProvider);
    QObject::connect(live.get(), &LiveQueryBase::changed, accent, [accent, source = live.get()] {
        accent->setAccent(currentAccent(*source));
    });
    // The signal reports later changes only, so the current accent is set once by hand. Keeping
    // `live` holds the query that the lambda above points to.
    accent->setAccent(currentAccent(*live));
    context.keep(live);
    card.addChild(accent);
}

} // namespace korvane
