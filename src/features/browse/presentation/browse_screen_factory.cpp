/*
 * Builds the browse page from the providers of a scope, turning the navigation data, the actions
 * and the profile table access into the callbacks the page asks for.
 */
#include "features/browse/presentation/browse_screen_factory.h"

#include "features/browse/presentation/browse_screen.h"
#include "database/daos/profile_dao.h"
#include "database/database_providers.h"
#include "features/shell/application/shell_nav_data.h"
#include "features/shell/application/window_providers.h"
#include "features/navigation/presentation/shell_actions_provider.h"

namespace korvane {

QWidget* createBrowseScreen(ProviderScope& scope, const RouteMatch&)
{
    const auto actions = scope.read(shellActionsProvider);
    ShellNavData* data = scope.read(shellNavDataProvider);
    BrowseScreen::Sources sources;
    sources.userEmail = actions->signedInEmail;
    // A count that is not known yet becomes 0, which the page shows as no number.
    sources.unreadMentions = [data] { return data->unreadMentionsCount().value_or(0); };
    sources.unreadNotifications = [data] { return data->unreadNotificationsCount().value_or(0); };
    ProfileDao* profiles = scope.read(profileDaoProvider);
    sources.watchProfile = [profiles](const QString& userId) { return profiles->watchProfile(userId); };
    // The screen keeps a reference to the data, so the provider's object must outlive it.
    return new BrowseScreen(*data, *actions, sources);
}

} // namespace korvane
