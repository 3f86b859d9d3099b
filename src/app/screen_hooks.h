#pragma once

namespace korvane {

class ProviderScope;

// Fills in what screens show of features beside them: the settings page's sync status
// and update download, the members sheet's invite links.
void installScreenHooks(ProviderScope& scope);

} // namespace korvane
