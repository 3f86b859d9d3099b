#pragma once

#include "database/tables/projects_table.h"
#include "features/command_palette/presentation/palette_command.h"
#include "features/command_palette/presentation/palette_host.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

// "Сегодня", "Завтра", "В выходные", "Следующая неделя", then custom and clear; the
// dates are those of `today`, fixed when the page is built, by the same rules as the
// date sheet and the row menu (a Saturday's weekend is that Saturday).
QList<PaletteCommand> datePresetCommands(const QString& prefix, CommandGroup group, const QDate& today,
                                         std::function<void(const QDateTime&)> onDate, std::function<void()> onCustom,
                                         std::function<void()> onClear);

// Reminder presets at `now`: in an hour, today 18:00 (tomorrow once 18:00 has
// passed), tomorrow 9:00. Each yields (label, moment).
QList<std::pair<QString, QDateTime>> reminderPresets(const QDateTime& now);

struct BulkRunOutcome
{
    QStringList done;
    QStringList failed;
};

// Runs `action` for each id in order; a failing id does not stop the rest.
BulkRunOutcome runForAll(const QStringList& ids, const std::function<void(const QString&)>& action);

// What the user is told after a bulk run: nothing when every task changed.
std::optional<QString> bulkRunMessage(const BulkRunOutcome& outcome);

// The page of actions on one task, as the task was when the list was built.
std::shared_ptr<const PaletteSubpage> buildTaskActionsPage(const TaskEntry& task, const PaletteHost& host,
                                                           const std::optional<QString>& currentUserId,
                                                           const QList<ProjectEntry>& projects);

// The page of actions on the selected tasks (`ids` in the selection's order).
std::shared_ptr<const PaletteSubpage> buildBulkActionsPage(const PaletteHost& host, const QList<ProjectEntry>& projects,
                                                           const QStringList& ids);

// The opaque colour of a project or label from its stored text.
QColor paletteProjectColor(const QString& colorText);

} // namespace korvane
