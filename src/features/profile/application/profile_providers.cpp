/*
 * Builds the shared profile controller from the scope's DAO and a lambda that looks up the current
 * user on demand.
 */
#include "features/profile/application/profile_providers.h"

#include "shared/backend/current_user.h"
#include "features/profile/application/profile_controller.h"
#include "database/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<ProfileController>> profileControllerProvider{
    "profileControllerProvider", [](ProviderScope& scope) {
        // The controller keeps a reference to the DAO, so the DAO must outlive it.
        return std::make_shared<ProfileController>(*scope.read(profileDaoProvider), [] { return currentUserId(); });
    }};

} // namespace korvane
