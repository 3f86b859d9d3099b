#pragma once

#include "database/tables/tasks_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// What the chips line of a task row shows, in its fixed order. Kept free of painting
// so that every list, the editor and the tests agree on it.
enum class TaskChipKind
{
    Priority,
    Due,
    EventTime,
    Location,
    Fee,
    Deadline,
    Reminder,
    CheckItems,
};

// The colour role of a chip; the painter maps it to the theme.
enum class TaskChipTone
{
    Priority,  // the priority colour
    Overdue,   // warning
    Today,     // success
    Muted,     // textMuted
    Secondary, // textSecondary
    Accent,
    Success,
    Danger,
    Warning,
};

struct TaskChip
{
    TaskChipKind kind = TaskChipKind::Priority;
    QString text;
    TaskChipTone tone = TaskChipTone::Muted;
    bool recurring = false;   // the due chip's repeat mark
    QString timeText;         // the due chip's time pill ("HH:mm"), empty without a time
    bool operator==(const TaskChip&) const = default;
};

struct TaskRowFacts
{
    TaskEntry task;
    std::optional<QString> projectName; // none: "Входящие"
    QStringList labelNames;
    int checkDone = 0;
    int checkTotal = 0;
    std::optional<QString> assigneeName;
    // False on the project's own page: the row neither shows nor says its project.
    bool showsProject = true;
};

bool isRecurringTask(const TaskEntry& task);
QList<TaskChip> taskCardChips(const TaskRowFacts& facts, const QDateTime& now);
// The one spoken label of a row, parts joined with ", ".
QString taskSpokenLabel(const TaskRowFacts& facts, const QDateTime& now);
// The project badge text.
QString taskProjectBadgeText(const std::optional<QString>& projectName);

} // namespace korvane
