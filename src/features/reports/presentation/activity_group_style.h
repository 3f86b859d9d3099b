#pragma once

#include "features/reports/domain/activity_event_group.h"
#include "features/reports/presentation/reports_icon.h"

#include <QString>

namespace korvane {

// How the type dialog shows an event group.
struct ActivityGroupStyle
{
    QString label;
    ReportsIcon icon;
    quint32 colour;
};

ActivityGroupStyle activityGroupStyle(ActivityEventGroup group);

} // namespace korvane
