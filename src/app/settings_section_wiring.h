#pragma once

namespace korvane {

class ProviderScope;

// Lets the settings page show the sync status and download a found release.
void installSettingsSectionHooks(ProviderScope& scope);

} // namespace korvane
