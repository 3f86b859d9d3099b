#pragma once

#include "features/navigation/presentation/shell_actions.h"
#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

// The window's actions for the screens it builds; set by the window.
extern const Provider<std::shared_ptr<const ShellActions>> shellActionsProvider;

} // namespace korvane
