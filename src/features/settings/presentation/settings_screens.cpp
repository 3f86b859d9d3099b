/*
 * Creates the settings pages, either for a route or with a navigation callback from the caller.
 * The route forms wrap the app router in such a callback and hand over to the other forms. The
 * overview page is filled once on creation and again whenever the live settings change.
 */
#include "features/settings/presentation/settings_screens.h"

#include "features/settings/application/settings_providers.h"
#include "features/settings/presentation/settings_screen.h"
#include "features/settings/presentation/settings_section_screen.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/application/window_providers.h"
#include "features/navigation/domain/route_table.h"
#include "features/update/application/update_providers.h"

namespace korvane {

namespace {

SettingsNavigate windowNavigation(ProviderScope& scope)
{
    AppRouter* router = scope.read(appRouterProvider);
    // Captures a plain pointer, so the router has to outlive the pages holding this callback.
    return [router](const QString& location) { router->go(location); };
}

} // namespace

QWidget* createSettingsScreen(ProviderScope& scope, const RouteMatch&)
{
    return createSettingsScreen(scope, windowNavigation(scope));
}

QWidget* createSettingsSectionScreen(ProviderScope& scope, const RouteMatch& match)
{
    return createSettingsSectionScreen(scope, match, windowNavigation(scope));
}

QWidget* createSettingsScreen(ProviderScope& scope, SettingsNavigate navigate)
{
    QString version;
    // A failed version read leaves the string empty and must not keep the page from opening.
    try {
        version = scope.read(appVersionProvider);
    } catch (const std::exception&) {
        // Shown as "Версия и обновления".
    }
    auto* screen = new SettingsScreen(std::move(navigate), version);
    auto settings = scope.read(appSettingsProvider);
    // The connection keeps the watch alive as long as the screen.
    const auto show = [screen, settings] {
        // Defaults stand in while the query has no data.
        screen->setSettings(settings->value().hasData() ? settings->value().value() : AppSettings{});
    };
    QObject::connect(settings.get(), &LiveQueryBase::changed, screen, show);
    // Shows the value already there, as changed only reports later ones.
    show();
    return screen;
}

QWidget* createSettingsSectionScreen(ProviderScope& scope, const RouteMatch& match, SettingsNavigate navigate)
{
    return new SettingsSectionScreen(scope, match.param(QStringLiteral("section")), std::move(navigate));
}

} // namespace korvane
