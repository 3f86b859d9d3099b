/*
 * Fills an account session with its auth gateway, its sync connection and its window; the window
 * comes last because its constructor takes the other two, and the session keeps all three.
 */
#include "app/desktop_session.h"

#include "app/account_layer.h"
#include "app/account_session.h"
#include "app/backend_auth_gateway.h"
#include "app/power_sync_connection.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/onboarding/application/pending_registration.h"
#include "shared/util/best_effort.h"

namespace korvane {

void buildDesktopSession(AccountSession& session, AccountLayer& accounts, const KorvaneAppOptions& options)
{
    ProviderScope& scope = session.scope();
    // This precedes the window, whose constructor already reads providers from the scope.
    accounts.provideTo(scope);
    // Older versions kept the remembered sign-in in the database file itself.
    tryBestEffortSync([&] { accounts.credentials().adoptRowsOf(session.database()); });
    auto& auth = session.keep(std::make_unique<BackendAuthGateway>(scope, accounts.client()));
    auto& sync = session.keep(std::make_unique<PowerSyncConnection>(session.syncClient(), scope));
    // Without a signed-in user, or with one that has no email, there is nothing to hand over.
    if (const auto user = auth.currentUser(); user && user->email) {
        tryBestEffortSync([&] { PendingRegistration(accounts.device()).handOver(*user->email, session.database()); });
    }
    session.auth = &auth;
    session.app = &session.keep(std::make_unique<KorvaneApp>(scope, auth, &sync, options));
}

} // namespace korvane
