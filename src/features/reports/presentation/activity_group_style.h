#pragma once

#include "features/reports/domain/activity_event_group.h"
#include "features/reports/presentation/activity_badge_icon.h"

#include <QString>

namespace korvane {

// How the type dialog shows an event group.
struct ActivityGroupStyle
{
    QString label;
    AppIcon icon;
    quint32 colour;
};

ActivityGroupStyle activityGroupStyle(ActivityEventGroup group);

} // namespace korvane
