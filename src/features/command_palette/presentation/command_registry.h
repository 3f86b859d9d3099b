#pragma once

#include "features/command_palette/presentation/palette_command.h"
#include "features/command_palette/presentation/palette_host.h"

#include <QList>

namespace korvane {

// What the fixed commands read (not watch) when the list is built.
struct StaticCommandInputs
{
    AppThemeMode themeMode = AppThemeMode::System;
    QList<TaskEntry> overdue;
};

// The twelve fixed commands, built anew on every call.
QList<PaletteCommand> buildStaticCommands(const PaletteHost& host, const StaticCommandInputs& inputs);

// The mentions and notifications pages, which the sidebar has no row for: listed after
// the fixed commands so a wide window reaches them too.
QList<PaletteCommand> buildInboxNavigationCommands(const PaletteHost& host);

// A command that goes to one of the main places.
PaletteCommand navCommand(const PaletteHost& host, const QString& id, const QString& title, AppIcon icon,
                          const QString& path, const QStringList& keywords);

} // namespace korvane
