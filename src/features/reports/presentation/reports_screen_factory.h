#pragma once

#include "features/navigation/domain/route_table.h"
#include "shared/providers/provider_scope.h"

#include <QString>

class QWidget;

namespace korvane {

// The "/reports" page.
QWidget* createReportsScreen(ProviderScope& scope, const RouteMatch& match);

// A project's "Активность": the feed narrowed to the project, on "/reports".
void openProjectActivity(ProviderScope& scope, const QString& projectId);

} // namespace korvane
