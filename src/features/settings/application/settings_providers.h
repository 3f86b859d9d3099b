#pragma once

#include "database/live_query.h"
#include "shared/util/accent_color.h"
#include "features/settings/domain/app_settings.h"
#include "features/settings/domain/shortcut_bindings.h"
#include "shared/providers/provider_scope.h"

#include <memory>
#include <optional>

namespace korvane {

class SettingsRepository;
class SettingsController;
class AppearanceController;
class ShortcutBindingsController;

extern const Provider<std::shared_ptr<SettingsRepository>> settingsRepositoryProvider;
extern const Provider<std::shared_ptr<SettingsController>> settingsControllerProvider;
extern const Provider<std::shared_ptr<AppearanceController>> appearanceControllerProvider;
extern const Provider<std::shared_ptr<ShortcutBindingsController>> shortcutBindingsControllerProvider;

// The preferences record, read again after every change of the settings table.
// Loading until the first read; consumers show AppSettings{} meanwhile.
extern const Provider<std::shared_ptr<LiveQuery<AppSettings>>> appSettingsProvider;

// The preferences as the live record holds them or, before its first answer (the
// overlay window's first frame), as the table holds them now; the defaults when the
// table cannot be read.
AppSettings currentAppSettings(ProviderScope& scope);
// The priority a new task takes ("Приоритет по умолчанию").
TaskPriority defaultTaskPriority(ProviderScope& scope);
// The reminder time of day the pickers offer first (minutes after midnight); none
// while the settings load.
std::optional<int> defaultReminderMinutes(ProviderScope& scope);

// The effective shortcut bindings; consumers use defaultShortcutBindings() while it
// is loading or failed.
extern const Provider<std::shared_ptr<LiveQuery<ShortcutBindings>>> shortcutBindingsProvider;

// The signed-in user's accent colour, read again after every change of `profiles`
// and of the signed-in user.
// Loading, failed, signed out or no profile row: no accent (the theme's own).
extern const Provider<std::shared_ptr<LiveQuery<std::optional<AccentColor>>>> accentColorProvider;

// The accent to show for the provider's current state.
std::optional<AccentColor> currentAccent(const LiveQuery<std::optional<AccentColor>>& accent);

} // namespace korvane
