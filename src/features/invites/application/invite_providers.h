#pragma once

#include "features/invites/application/invite_repository.h"
#include "features/invites/application/link_secret_store.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

extern const Provider<std::shared_ptr<InviteRepository>> inviteRepositoryProvider;
// Link texts kept under the signed-in account in the OS credential store.
extern const Provider<std::shared_ptr<LinkSecretStore>> linkSecretStoreProvider;

} // namespace korvane
