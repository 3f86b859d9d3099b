#pragma once

#include <QString>

// Table names and row conditions that several data access objects share.
namespace korvane::dao_tables {

inline const QString kTasks = QStringLiteral("tasks");
inline const QString kLabels = QStringLiteral("labels");
inline const QString kTaskLabels = QStringLiteral("task_labels");
inline const QString kHabits = QStringLiteral("habits");
inline const QString kHabitEntries = QStringLiteral("habit_entries");

// A task that is shown anywhere: neither deleted nor archived. The "+" keeps SQLite
// from choosing the archive flag's index over a better one.
inline const QString kIsVisible = QStringLiteral("deleted_at IS NULL AND +is_archived = 0");

} // namespace korvane::dao_tables
