#pragma once

#include "shared/widgets/error_state.h"

namespace korvane {

// The earlier name of ErrorState, for files that still use it; new code includes
// error_state.h.
using ErrorView = ErrorState;

} // namespace korvane
