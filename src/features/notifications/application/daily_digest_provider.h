#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class DailyDigestScheduler;

// The window's morning summary; the root state feeds it the setting and the counts.
extern const Provider<std::shared_ptr<DailyDigestScheduler>> dailyDigestSchedulerProvider;

} // namespace korvane
