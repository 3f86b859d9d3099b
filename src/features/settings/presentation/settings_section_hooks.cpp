/*
 * Defines the provider of the settings page hooks, whose default set leaves both functions empty.
 */
#include "features/settings/presentation/settings_section_hooks.h"

namespace korvane {

const Provider<std::shared_ptr<const SettingsSectionHooks>> settingsSectionHooksProvider{
    "settingsSectionHooksProvider", [](ProviderScope&) { return std::make_shared<const SettingsSectionHooks>(); }};

} // namespace korvane
