#pragma once

#include "database/tables/tasks_table.h"
#include "shared/util/app_theme_mode.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace korvane {

class TaskController;

// The undoable task actions of the screen the palette was opened on.
struct PaletteTaskActions
{
    std::function<void(const TaskEntry& task, bool done)> completeWithUndo;
    std::function<void(const TaskEntry& task)> duplicateWithToast;
    std::function<void(const TaskEntry& task)> archiveWithUndo;
    std::function<void(const TaskEntry& task)> deleteWithToast;
    std::function<void(const QList<TaskEntry>& tasks, const QDateTime& due, const QString& message)>
        rescheduleManyWithUndo;
};

// What the palette's commands do on the screen it was opened from: they act there,
// after the palette has closed, never on the palette itself.
struct PaletteHost
{
    QPointer<QWidget> context;
    std::function<void(const QString& location)> navigate;
    std::function<void()> openQuickAdd;
    std::function<void()> openProjectForm;
    std::function<void(const QString& message)> showMessage;
    std::function<void(AppThemeMode mode)> setThemeMode;
    // Confirmation dialog; `onYes` runs only for the filled button.
    std::function<void(const QString& title, const QString& text, const QString& confirmLabel,
                       std::function<void()> onYes)>
        confirm;
    // Calendar picker; `onPicked` gets the day at local midnight. Cancelling calls nothing.
    std::function<void(const std::optional<QDate>& initial, std::function<void(const QDateTime&)> onPicked)> pickDate;
    // Day then 24-hour time; `onPicked` gets the moment.
    std::function<void(const QDateTime& initial, std::function<void(const QDateTime&)> onPicked)> pickDateTime;
    // Removes these ids from the multi-selection (all of them: the selection is cleared).
    std::function<void(const QStringList& ids)> dropFromSelection;
    std::function<TaskController&()> tasks;
    PaletteTaskActions actions;
};

} // namespace korvane
