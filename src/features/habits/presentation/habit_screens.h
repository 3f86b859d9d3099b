#pragma once

#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

class QWidget;

namespace korvane {

// The screens of "/habits", "/habits/new?type=…", "/habits/:id" and "/habits/:id/edit";
// they navigate through the window's router.
QWidget* createHabitsScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createHabitFormScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createHabitDetailScreen(ProviderScope& scope, const RouteMatch& match);
QWidget* createHabitEditScreen(ProviderScope& scope, const RouteMatch& match);

} // namespace korvane
