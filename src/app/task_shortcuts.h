#pragma once

#include "features/shell/domain/shell_shortcuts.h"

#include <QString>

#include <functional>

namespace korvane {

class AppRouter;
class ProviderScope;

// A shortcut that acts on tasks: the selected ones, else the one with the keyboard's
// focus. Opens the task, moves the tasks to today or sets their priority; a failure
// is told through `showMessage`.
void runTaskShortcut(ProviderScope& scope, AppRouter& router, ShellIntent intent,
                     const std::function<void(const QString& message)>& showMessage);

} // namespace korvane
