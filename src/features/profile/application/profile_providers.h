/*
 * Declares the provider through which other code gets the shared ProfileController.
 */
#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class ProfileController;

extern const Provider<std::shared_ptr<ProfileController>> profileControllerProvider;

} // namespace korvane
