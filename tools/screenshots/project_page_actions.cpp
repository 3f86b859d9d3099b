/*
 * Builds a fresh set of shell actions and lets the project installer fill it, with a window getter
 * that returns null.
 */
#include "project_page_actions.h"

#include "app/project_actions_menu.h"

#include <QWidget>

namespace korvane {

ShellActions projectPageActions(ProviderScope& scope)
{
    ShellActions actions;
    installProjectShellActions(actions, scope, [] { return static_cast<QWidget*>(nullptr); });
    return actions;
}

} // namespace korvane
