#pragma once

#include "features/members/application/members_controller.h"
#include "shared/backend/remote_calls.h"
#include "features/members/domain/members_sheet_rules.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

// The collaboration code's backend calls, over the app's backend client.
extern const Provider<std::shared_ptr<RemoteCalls>> remoteCallsProvider;
extern const Provider<std::shared_ptr<MembersController>> membersControllerProvider;
// A user's profile as known on this device: the synced profile, each field falling
// back to the local cache of other users' profiles.
extern const FamilyProvider<QString, LiveValue<OwnerProfile>> knownProfileProvider;
// Keeps the cached profiles of a project's members fresh: its value is the members'
// user ids, sorted and joined by ","; each time that set changes (not a role or a
// profile) and is not empty, their profiles are fetched. Watching it is what counts.
extern const FamilyProvider<QString, LiveValue<QString>> projectMemberProfilesProvider;

} // namespace korvane
