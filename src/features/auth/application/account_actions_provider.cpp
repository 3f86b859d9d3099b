/*
 * Builds the account actions handed to the screens: it reads the controller, repository and
 * credentials store from the scope and wraps them in one object that shares their ownership.
 */
#include "features/auth/application/account_actions_provider.h"

#include "features/auth/application/auth_providers.h"
#include "features/auth/application/backend_account_actions.h"

namespace korvane {

const Provider<std::shared_ptr<AccountActions>> accountActionsProvider{
    "accountActionsProvider", [](ProviderScope& scope) -> std::shared_ptr<AccountActions> {
        auto controller = scope.read(authControllerProvider);
        auto repository = scope.read(authRepositoryProvider);
        auto credentials = scope.read(authCredentialsStoreProvider);
        // The actions keep the three alive with them.
        struct Owning : BackendAccountActions
        {
            // The base is constructed before the members, so the pointers are dereferenced before
            // they are moved from. On destruction the members go first, so the base destructor
            // must not use the three objects.
            Owning(std::shared_ptr<AuthController> c, std::shared_ptr<AuthRepository> r,
                   std::shared_ptr<AuthCredentialsStore> s)
                : BackendAccountActions(*c, *r, *s)
                , controller(std::move(c))
                , repository(std::move(r))
                , credentials(std::move(s))
            {
            }
            std::shared_ptr<AuthController> controller;
            std::shared_ptr<AuthRepository> repository;
            std::shared_ptr<AuthCredentialsStore> credentials;
        };
        return std::make_shared<Owning>(controller, repository, credentials);
    }};

} // namespace korvane
