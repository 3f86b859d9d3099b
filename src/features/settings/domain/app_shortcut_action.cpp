/*
 * Lists the rebindable actions and gives each a stable name for storage and a Russian label for
 * display, with lookup from name back to action built on the list and the name function.
 */
#include "features/settings/domain/app_shortcut_action.h"

namespace korvane {

// Lookup by name walks this list, so an action left out of it could not be found from its stored
// name.
QList<AppShortcutAction> allAppShortcutActions()
{
    return {AppShortcutAction::CommandPalette, AppShortcutAction::QuickAdd,  AppShortcutAction::RenameProject,
            AppShortcutAction::RescheduleToday, AppShortcutAction::OpenTask,  AppShortcutAction::Priority1,
            AppShortcutAction::Priority2,       AppShortcutAction::Priority3, AppShortcutAction::Priority4};
}

// These texts are the keys of the stored overrides. Changing one would cut existing overrides off
// from their action.
QString appShortcutActionName(AppShortcutAction action)
{
    switch (action) {
    case AppShortcutAction::CommandPalette:
        return QStringLiteral("commandPalette");
    case AppShortcutAction::QuickAdd:
        return QStringLiteral("quickAdd");
    case AppShortcutAction::RenameProject:
        return QStringLiteral("renameProject");
    case AppShortcutAction::RescheduleToday:
        return QStringLiteral("rescheduleToday");
    case AppShortcutAction::OpenTask:
        return QStringLiteral("openTask");
    case AppShortcutAction::Priority1:
        return QStringLiteral("priority1");
    case AppShortcutAction::Priority2:
        return QStringLiteral("priority2");
    case AppShortcutAction::Priority3:
        return QStringLiteral("priority3");
    case AppShortcutAction::Priority4:
        return QStringLiteral("priority4");
    }
    // The switch has no default, so a compiler can warn when a new action lacks a case. Reaching
    // this point is undefined behaviour, so the argument must be one of the enumerators.
    Q_UNREACHABLE();
}

std::optional<AppShortcutAction> appShortcutActionFromName(const QString& name)
{
    // The comparison is exact: "quickAdd" matches at the second action, while "QuickAdd" matches
    // none and gives nullopt.
    for (AppShortcutAction action : allAppShortcutActions()) {
        if (appShortcutActionName(action) == name)
            return action;
    }
    return std::nullopt;
}

// Display text only, also quoted by the shortcut recorder when a binding is taken. Rewording it
// does not affect stored overrides.
QString appShortcutActionLabel(AppShortcutAction action)
{
    switch (action) {
    case AppShortcutAction::CommandPalette:
        return QStringLiteral("Командная палитра");
    case AppShortcutAction::QuickAdd:
        return QStringLiteral("Быстро добавить задачу");
    case AppShortcutAction::RenameProject:
        return QStringLiteral("Переименовать активный проект");
    case AppShortcutAction::RescheduleToday:
        return QStringLiteral("Перенести на сегодня");
    case AppShortcutAction::OpenTask:
        return QStringLiteral("Открыть задачу");
    case AppShortcutAction::Priority1:
        return QStringLiteral("Приоритет 1 - срочно");
    case AppShortcutAction::Priority2:
        return QStringLiteral("Приоритет 2");
    case AppShortcutAction::Priority3:
        return QStringLiteral("Приоритет 3");
    case AppShortcutAction::Priority4:
        return QStringLiteral("Приоритет 4 - без");
    }
    Q_UNREACHABLE();
}

} // namespace korvane
