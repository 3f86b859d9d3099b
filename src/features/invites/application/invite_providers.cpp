#include "features/invites/application/invite_providers.h"

#include "features/auth/application/auth_providers.h"
#include "features/auth/application/current_user.h"
#include "features/members/application/members_providers.h"
#include "features/settings/application/settings_providers.h"
#include "shared/backend/secret_store.h"

namespace korvane {

const Provider<std::shared_ptr<InviteRepository>> inviteRepositoryProvider{
    "inviteRepositoryProvider",
    [](ProviderScope& scope) { return std::make_shared<InviteRepository>(*scope.read(remoteCallsProvider)); }};

const Provider<std::shared_ptr<LinkSecretStore>> linkSecretStoreProvider{
    "linkSecretStoreProvider", [](ProviderScope& scope) {
        SecretStore* secrets = scope.read(secretStoreProvider);
        if (!secrets)
            throw std::logic_error("no credential store for link texts");
        return std::make_shared<LinkSecretStore>(*secrets, *scope.read(settingsRepositoryProvider),
                                                 [] { return currentUserId(); });
    }};

} // namespace korvane
