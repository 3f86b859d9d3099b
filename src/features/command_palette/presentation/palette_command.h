#pragma once

#include "shared/widgets/app_icon.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// The header a palette row is listed under. Lists are never sorted by group.
enum class CommandGroup { Action, Navigation, Appearance, Project, Label, Task, Recent };

QString commandGroupLabel(CommandGroup group);

struct PaletteCommand;

// A page of commands that a command opens instead of running. build() is called
// again on every rebuild while the page is on top.
struct PaletteSubpage
{
    QString title;
    QString hint;
    std::function<QList<PaletteCommand>()> build;
};

// One row of the palette. It either runs or opens a page, never both.
struct PaletteCommand
{
    QString id;
    QString title;
    std::optional<QString> subtitle;
    AppIcon icon = AppIcon::None;
    std::optional<QColor> color; // none: textSecondary
    CommandGroup group = CommandGroup::Action;
    std::optional<QString> shortcut;
    QStringList keywords;
    std::function<void()> run;
    std::shared_ptr<const PaletteSubpage> subpage;
};

// A case-blind subsequence test over UTF-16 code units: "нстр" matches "Настройки".
// No scoring: matching only filters.
bool fuzzyMatch(const QString& query, const QString& text);

// The trimmed query against the title, then the subtitle, then each keyword; a blank
// query matches everything.
bool commandMatches(const QString& query, const PaletteCommand& command);

} // namespace korvane
