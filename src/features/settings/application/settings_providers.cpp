/*
 * Wires the settings into the provider scope: a repository over the database, controllers for
 * writing, and live queries for reading. The functions at the end give callers plain values from
 * those queries and decide what to answer while a query has no data.
 */
#include "features/settings/application/settings_providers.h"

#include "database/korvane_database.h"
#include "shared/backend/current_user.h"
#include "features/settings/application/appearance_controller.h"
#include "features/settings/application/settings_controller.h"
#include "features/settings/application/settings_repository.h"
#include "features/settings/application/shortcut_bindings_controller.h"
#include "features/settings/application/view_prefs_store.h"
#include "features/settings/domain/settings_keys.h"
#include "features/settings/domain/view_prefs.h"
#include "database/database_providers.h"
#include "shared/util/best_effort.h"

namespace korvane {

const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider{
    "settingsRepositoryProvider",
    [](ProviderScope& scope) { return std::make_shared<SettingsRepository>(*scope.read(databaseProvider)); }};

// The controller receives a copy of the shared repository, as its constructor takes it by value.
const Provider<std::shared_ptr<SettingsController>> settingsControllerProvider{
    "settingsControllerProvider",
    [](ProviderScope& scope) { return std::make_shared<SettingsController>(*scope.read(settingsRepositoryProvider)); }};

const Provider<std::shared_ptr<AppearanceController>> appearanceControllerProvider{
    "appearanceControllerProvider",
    [](ProviderScope& scope) { return std::make_shared<AppearanceController>(*scope.read(databaseProvider)); }};

const Provider<std::shared_ptr<ShortcutBindingsController>> shortcutBindingsControllerProvider{
    "shortcutBindingsControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<ShortcutBindingsController>(*scope.read(settingsRepositoryProvider));
    }};

const Provider<std::shared_ptr<LiveQuery<AppSettings>>> appSettingsProvider{
    "appSettingsProvider", [](ProviderScope& scope) { return scope.read(settingsRepositoryProvider)->watchSettings(); }};

const Provider<std::shared_ptr<LiveQuery<ShortcutBindings>>> shortcutBindingsProvider{
    "shortcutBindingsProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        // The callback keeps a plain pointer, so the database has to outlive this query.
        return db->watch<ShortcutBindings>({QStringLiteral("settings")}, [db] {
            return decodeShortcutBindings(SettingsRepository(*db).readValue(kShortcutBindingsKey));
        });
    }};

const Provider<std::shared_ptr<LiveQuery<std::optional<AccentColor>>>> accentColorProvider{
    "accentColorProvider", [](ProviderScope& scope) {
        KorvaneDatabase* db = scope.read(databaseProvider);
        // The user id is looked up inside the callback, so each rerun sees the account of that
        // moment; read outside, it would stay that of the first user. With nobody signed in the
        // answer is no accent.
        auto accent = db->watch<std::optional<AccentColor>>({QStringLiteral("profiles")}, [db]() -> std::optional<AccentColor> {
            const std::optional<QString> userId = currentUserId();
            if (!userId)
                return std::nullopt;
            return decodeAccentFromViewPrefs(ViewPrefsStore(*db).read(*userId));
        });
        // Keyed on the user: a sign-in, sign-out or change of account reads it again.
        QObject::connect(&signedInUserChanges(), &SignedInUserChanges::changed, accent.get(),
                         &LiveQueryBase::invalidate);
        return accent;
    }};

std::optional<AccentColor> currentAccent(const LiveQuery<std::optional<AccentColor>>& accent)
{
    // No data yet and no accent chosen both come out as nullopt, so a caller can't tell them
    // apart.
    return accent.value().hasData() ? accent.value().value() : std::nullopt;
}

AppSettings currentAppSettings(ProviderScope& scope)
{
    const auto settings = scope.read(appSettingsProvider);
    if (settings->value().hasData())
        return settings->value().value();
    // Without data from the live query, the settings are read directly from the repository; if
    // that gives nothing either, the defaults of AppSettings are used. Callers therefore get a
    // complete set of settings in each case.
    return tryBestEffortSync([&] { return scope.read(settingsRepositoryProvider)->readSettings(); }).value_or(AppSettings{});
}

TaskPriority defaultTaskPriority(ProviderScope& scope)
{
    return currentAppSettings(scope).defaultPriority;
}

std::optional<int> defaultReminderMinutes(ProviderScope& scope)
{
    // Unlike the default priority, this doesn't fall back to a direct read or to defaults: nullopt
    // tells the caller that the live settings have no data.
    const auto settings = scope.read(appSettingsProvider);
    return settings->value().hasData() ? std::optional<int>(settings->value().value().defaultReminderMinutes)
                                       : std::nullopt;
}

} // namespace korvane
