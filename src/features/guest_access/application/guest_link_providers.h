#pragma once

#include "features/guest_access/application/guest_link_admin_repository.h"
#include "features/guest_access/application/guest_link_controller.h"
#include "features/guest_access/application/project_guest_links.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

extern const Provider<std::shared_ptr<GuestLinkAdminRepository>> guestLinkAdminProvider;
extern const Provider<std::shared_ptr<GuestLinkController>> guestLinkControllerProvider;
// A project's guest links, loaded while watched and again after each change.
extern const FamilyProvider<QString, ProjectGuestLinks> projectGuestLinksProvider;

} // namespace korvane
