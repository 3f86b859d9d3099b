#pragma once

#include "features/settings/domain/shortcut_bindings.h"

#include <QString>
#include <Qt>

#include <optional>

namespace korvane {

enum class ShellIntent
{
    CommandPalette,
    QuickAdd,
    RenameProject,
    MoveFocusUp,
    MoveFocusDown,
    Priority1,
    Priority2,
    Priority3,
    Priority4,
    RescheduleToday,
    OpenTask,
};

struct ShellKeyPress
{
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    QString text; // what the key types on the active layout
};

// Locations whose tasks the task shortcuts act on.
bool isTaskShortcutRoute(const QString& path);

// The project of a "/projects/<id>…" location.
std::optional<QString> activeProjectId(const QString& path);

// The shortcut a key press means on this location, with the user's bindings (an
// action missing from them keeps its default). Task shortcuts exist only on task
// locations. "t"/"е" and "e"/"у" also trigger their actions, but only while those
// bindings are the defaults (the same keys on a Russian layout).
std::optional<ShellIntent> resolveShellShortcut(const ShortcutBindings& bindings, const QString& path,
                                                const ShellKeyPress& press);

} // namespace korvane
