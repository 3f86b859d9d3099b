#include "features/browse/presentation/browse_screen_factory.h"

#include "features/browse/presentation/browse_screen.h"
#include "features/shell/application/window_providers.h"
#include "features/shell/presentation/shell_actions_provider.h"

namespace korvane {

QWidget* createBrowseScreen(ProviderScope& scope, const RouteMatch&)
{
    const auto actions = scope.read(shellActionsProvider);
    BrowseScreen::Sources sources;
    sources.userEmail = actions->signedInEmail;
    return new BrowseScreen(*scope.read(shellNavDataProvider), *actions, sources);
}

} // namespace korvane
