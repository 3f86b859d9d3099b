/*
 * Defines two providers whose default builders throw, so a scope that was not given the window's
 * own object reports the gap at the first read instead of handing out a null pointer.
 */
#include "features/shell/application/window_providers.h"

namespace korvane {

const Provider<AppRouter*> appRouterProvider{"appRouterProvider", [](ProviderScope&) -> AppRouter* {
                                                 throw UnimplementedError("appRouterProvider is set by the window");
                                             }};

const Provider<ShellNavData*> shellNavDataProvider{"shellNavDataProvider", [](ProviderScope&) -> ShellNavData* {
                                                       throw UnimplementedError("shellNavDataProvider is set by the window");
                                                   }};

} // namespace korvane
