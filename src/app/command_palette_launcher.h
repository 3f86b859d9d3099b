#pragma once

#include "features/command_palette/presentation/palette_host.h"

#include <functional>
#include <optional>

class QWidget;

namespace korvane {

class CommandPalette;
class ProviderScope;

// What the window lends the palette besides the provider scope.
struct PaletteLaunchHooks
{
    std::function<void(const QString& location)> navigate;
    std::function<std::optional<QString>()> currentUserId;
    std::function<void()> openQuickAdd;
    // Replaces the project form of "Создать проект" (tests).
    std::function<void()> openProjectForm;
    std::function<void(const QString& message)> showMessage;
};

// The commands' actions on the screen `context`, over the scope's controllers.
PaletteHost makePaletteHost(ProviderScope& scope, QWidget* context, const PaletteLaunchHooks& hooks);

// Opens the palette over the window of `context` (or returns the one already open).
CommandPalette* showCommandPalette(ProviderScope& scope, QWidget* context, const PaletteLaunchHooks& hooks);

} // namespace korvane
