#pragma once

#include "features/display/domain/display_options.h"
#include "shared/providers/family_provider.h"
#include "shared/providers/live_value.h"

#include <memory>

namespace korvane {

class DisplayOptionsController;

// A list scope's display options: the stored value, or, while none is stored, the
// defaults with completed tasks shown as the "default show completed" preference says.
extern const FamilyProvider<QString, LiveValue<DisplayOptions>> displayOptionsProvider;
extern const Provider<std::shared_ptr<DisplayOptionsController>> displayOptionsControllerProvider;

} // namespace korvane
