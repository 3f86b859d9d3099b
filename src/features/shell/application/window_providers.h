#pragma once

#include "shared/providers/provider_scope.h"

namespace korvane {

class AppRouter;
class ShellNavData;

// The window's own parts, which the window puts into its scope for the screens it
// builds; reading them without a window fails.
extern const Provider<AppRouter*> appRouterProvider;
extern const Provider<ShellNavData*> shellNavDataProvider;

} // namespace korvane
