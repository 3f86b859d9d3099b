/*
 * Builds the profile page from the scope alone; the route match is not used.
 */
#include "features/profile/presentation/profile_screen_factory.h"

#include "features/profile/presentation/profile_screen.h"

namespace korvane {

QWidget* createProfileScreen(ProviderScope& scope, const RouteMatch&)
{
    return ProfileScreen::create(scope);
}

} // namespace korvane
