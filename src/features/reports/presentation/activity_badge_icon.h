#pragma once

#include "features/reports/application/activity_event_visuals.h"
#include "shared/widgets/app_icon.h"

namespace korvane {

// The icon of an activity entry's badge.
AppIcon activityBadgeIcon(ActivityBadgeIcon icon);

} // namespace korvane
