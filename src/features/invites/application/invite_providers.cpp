/*
 * Wires the invite classes together. The repository is built on the remote calls, the text store
 * on the credential store and settings, and the controller on the repository plus a deferred
 * lookup of the store. A project's list is joined to the controller, whose signals make it fetch
 * again.
 */
#include "features/invites/application/invite_providers.h"

#include "database/database_providers.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/current_user.h"
#include "features/members/application/members_providers.h"
#include "features/settings/application/settings_providers.h"
#include "shared/backend/secret_store.h"

namespace korvane {

// The repository keeps a reference to the remote calls, so they must outlive it.
const Provider<std::shared_ptr<InviteRepository>> inviteRepositoryProvider{
    "inviteRepositoryProvider",
    [](ProviderScope& scope) { return std::make_shared<InviteRepository>(*scope.read(remoteCallsProvider)); }};

const Provider<std::shared_ptr<LinkSecretStore>> linkSecretStoreProvider{
    "linkSecretStoreProvider", [](ProviderScope& scope) {
        SecretStore* secrets = scope.read(secretStoreProvider);
        // InviteController::secretStore() catches this and carries on with no store, so issuing a
        // link does not fail here.
        if (!secrets)
            throw std::logic_error("no credential store for link texts");
        // The user id is passed as a function, so it can be asked for at the time of use instead
        // of being fixed when the store is built.
        return std::make_shared<LinkSecretStore>(*secrets, *scope.read(settingsRepositoryProvider),
                                                 [] { return currentUserId(); });
    }};

const Provider<QString> inviteLinkBaseUrlProvider{
    "inviteLinkBaseUrlProvider", [](ProviderScope&) { return QStringLiteral("https://app.korvane.app"); }};

const Provider<std::shared_ptr<InviteController>> inviteControllerProvider{
    "inviteControllerProvider", [](ProviderScope& scope) {
        ProviderScope* services = &scope;
        // The store is looked up at each use: without a credential store a link is
        // still issued, and its text shown once. An answer that comes after the
        // account closed finds no store (its scope is gone) and keeps nothing.
        auto store = [services, account = accountLifetime(scope)]() -> std::shared_ptr<LinkSecretStore> {
            // The account is tested before the scope is touched, because the captured pointer does
            // not keep the scope alive.
            return account ? services->read(linkSecretStoreProvider) : nullptr;
        };
        return std::make_shared<InviteController>(scope.read(inviteRepositoryProvider), std::move(store),
                                                  scope.read(inviteLinkBaseUrlProvider));
    }};

const FamilyProvider<QString, InviteLinksList> projectInviteLinksProvider{
    "projectInviteLinksProvider", [](ProviderScope& scope, const QString& projectId) {
        // The list uses the bare controller pointer only to connect in its constructor, but shares
        // ownership of the repository, which its running fetches need.
        return std::make_shared<InviteLinksList>(scope.read(inviteRepositoryProvider),
                                                 scope.read(inviteControllerProvider).get(), projectId);
    }};

} // namespace korvane
