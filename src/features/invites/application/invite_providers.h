#pragma once

#include "features/invites/application/invite_controller.h"
#include "features/invites/application/invite_links_list.h"
#include "features/invites/application/invite_repository.h"
#include "features/invites/application/link_secret_store.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

extern const Provider<std::shared_ptr<InviteRepository>> inviteRepositoryProvider;
// Link texts kept under the signed-in account in the OS credential store.
extern const Provider<std::shared_ptr<LinkSecretStore>> linkSecretStoreProvider;
// The web application's address that join links are built on.
extern const Provider<QString> inviteLinkBaseUrlProvider;
extern const Provider<std::shared_ptr<InviteController>> inviteControllerProvider;
// A project's invite links, fetched again after each change the controller makes.
extern const FamilyProvider<QString, InviteLinksList> projectInviteLinksProvider;

} // namespace korvane
