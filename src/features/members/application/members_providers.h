#pragma once

#include "features/members/application/members_controller.h"
#include "features/members/application/remote_calls.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

// The collaboration code's backend calls, over the app's backend client.
extern const Provider<std::shared_ptr<RemoteCalls>> remoteCallsProvider;
extern const Provider<std::shared_ptr<MembersController>> membersControllerProvider;

} // namespace korvane
