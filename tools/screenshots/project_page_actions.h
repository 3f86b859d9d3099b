#pragma once

#include "features/navigation/presentation/shell_actions.h"

namespace korvane {

class ProviderScope;

// The project page's actions as the window fills them in (its pinned information
// included); there is no window, so the sheets they would open stay closed.
ShellActions projectPageActions(ProviderScope& scope);

} // namespace korvane
