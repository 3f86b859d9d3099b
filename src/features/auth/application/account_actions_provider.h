#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class AccountActions;

// The account screens' actions over the window's auth controller and repository.
extern const Provider<std::shared_ptr<AccountActions>> accountActionsProvider;

} // namespace korvane
