/*
 * Wires the guest link objects into the provider scope: one repository over the remote calls, one
 * controller that is handed that repository as a function, and one link list for a project id. A
 * change announced by the controller travels through linksChanged to the list of that project,
 * which then asks the repository again. The lambdas hold a raw pointer to the scope, so they may
 * run only while that scope lives.
 */
#include "features/guest_access/application/guest_link_providers.h"

#include "database/database_providers.h"
#include "features/invites/application/invite_providers.h"
#include "features/members/application/members_providers.h"

namespace korvane {

const Provider<std::shared_ptr<GuestLinkAdminRepository>> guestLinkAdminProvider{
    "guestLinkAdminProvider",
    [](ProviderScope& scope) { return std::make_shared<GuestLinkAdminRepository>(*scope.read(remoteCallsProvider)); }};

const Provider<std::shared_ptr<GuestLinkController>> guestLinkControllerProvider{
    "guestLinkControllerProvider", [](ProviderScope& scope) {
        ProviderScope* services = &scope;
        GuestLinkController::Services calls;
        // Looked up at each call, so the controller's services hold no repository of their own and
        // get the one the scope gives at that moment.
        calls.repository = [services] { return services->read(guestLinkAdminProvider); };
        // Read after the server answered: once the account has closed there is no
        // store (its scope is gone), and the text is kept nowhere.
        calls.secrets = [services, account = accountLifetime(scope)]() -> std::shared_ptr<LinkSecretStore> {
            return account ? services->read(linkSecretStoreProvider) : nullptr;
        };
        // Guest and invite links are made on the same web application.
        calls.webAppBaseUrl = scope.read(inviteLinkBaseUrlProvider);
        return std::make_shared<GuestLinkController>(std::move(calls));
    }};

const FamilyProvider<QString, ProjectGuestLinks> projectGuestLinksProvider{
    "projectGuestLinksProvider", [](ProviderScope& scope, const QString& projectId) {
        ProviderScope* services = &scope;
        auto links = std::make_shared<ProjectGuestLinks>(projectId, [services](QString id) {
            return services->read(guestLinkAdminProvider)->list(std::move(id));
        });
        // The list is the connection's context, so the connection ends with it. Capturing the
        // shared pointer instead of the raw one would let the controller's connection keep the
        // list alive.
        QObject::connect(scope.read(guestLinkControllerProvider).get(), &GuestLinkController::linksChanged, links.get(),
                         [list = links.get()](const QString& changed) {
                             if (changed == list->projectId())
                                 list->reload();
                         });
        return links;
    }};

} // namespace korvane
