#pragma once

#include "shared/providers/provider_scope.h"

#include <memory>

namespace korvane {

class ActivityLogRepository;

// The window's activity-log writer, over the window's database.
extern const Provider<std::shared_ptr<ActivityLogRepository>> activityLogRepositoryProvider;

} // namespace korvane
