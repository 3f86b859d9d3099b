#pragma once

#include "database/tables/projects_table.h"

class QWidget;

namespace korvane {

class CalendarLayout;
class ProviderScope;

// Editors add from the project calendar's selected day: an event project offers
// events and tasks, a plain project's calendar tasks only; viewers get neither.
// The dialogs open over `host`.
void setProjectCalendarActions(CalendarLayout* calendar, ProviderScope& scope, QWidget* host, const ProjectEntry& project,
                               bool canEdit);

} // namespace korvane
