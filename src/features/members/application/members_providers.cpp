#include "features/members/application/members_providers.h"

#include "database/korvane_database.h"
#include "features/auth/application/auth_providers.h"
#include "shared/backend/backend_client.h"
#include "features/auth/application/current_user.h"
#include "shared/providers/database_providers.h"

namespace korvane {

const Provider<std::shared_ptr<RemoteCalls>> remoteCallsProvider{
    "remoteCallsProvider", [](ProviderScope& scope) -> std::shared_ptr<RemoteCalls> {
        return std::make_shared<RestRemoteCalls>(scope.read(backendClientProvider)->rest());
    }};

const Provider<std::shared_ptr<MembersController>> membersControllerProvider{
    "membersControllerProvider", [](ProviderScope& scope) {
        return std::make_shared<MembersController>(*scope.read(databaseProvider), *scope.read(remoteCallsProvider),
                                                   [] { return currentUserId(); });
    }};

} // namespace korvane
