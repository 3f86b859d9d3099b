#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace korvane {

// The keyboard actions of the desktop shell that the user can rebind.
enum class AppShortcutAction
{
    CommandPalette,
    QuickAdd,
    RenameProject,
    RescheduleToday,
    OpenTask,
    Priority1,
    Priority2,
    Priority3,
    Priority4,
};

// All nine, in this order.
QList<AppShortcutAction> allAppShortcutActions();

// The member name in the stored overrides: "commandPalette", "quickAdd", …
QString appShortcutActionName(AppShortcutAction action);
std::optional<AppShortcutAction> appShortcutActionFromName(const QString& name);
QString appShortcutActionLabel(AppShortcutAction action);

} // namespace korvane
