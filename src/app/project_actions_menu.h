#pragma once

#include "database/tables/projects_table.h"
#include "features/projects/domain/project_menu_items.h"
#include "features/navigation/presentation/shell_actions.h"

#include <QPoint>

class QMenu;
class QWidget;

namespace korvane {

class ProviderScope;

// The state the menu shows for the project, read now from storage (the signed-in
// user's rights from the memberships as last loaded).
ProjectMenuState readProjectMenuState(ProviderScope& scope, const ProjectEntry& project);

// Pops the full project menu up at `at`; an item runs only while `host` exists.
// `leaveTo` is where archiving or deleting the project navigates.
QMenu* openProjectActionsMenu(QWidget* host, ProviderScope& scope, const ShellActions& actions,
                              const ProjectEntry& project, const QPoint& at, const QString& leaveTo);
// The menu's items over `host`, not yet shown.
QMenu* buildProjectActionsMenu(QWidget* host, ProviderScope& scope, const ShellActions& actions,
                               const ProjectEntry& project, const QString& leaveTo);
// Runs one item as the menu would.
void runProjectAction(QWidget* host, ProviderScope& scope, const ShellActions& actions, ProjectAction action,
                      const ProjectEntry& project, const QString& leaveTo);

// Fills in the project-related shell actions (create, edit, the full menu, the
// template gallery) from this feature, for the sidebar, browse page and screens.
void installProjectShellActions(ShellActions& actions, ProviderScope& scope, std::function<QWidget*()> window);

} // namespace korvane
