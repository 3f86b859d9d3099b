#pragma once

#include "database/tables/sections_table.h"
#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_list_row.h"

#include <QStringList>

namespace korvane {

struct SectionedRowsInput
{
    QList<TaskEntry> tasks;
    QList<SectionEntry> sections; // live, by sort order
    QStringList hiddenIds;
    QStringList collapsedIds;
    bool canEdit = true;
    bool includeCompleted = true; // false: completed tasks are left out
};

struct SectionedRows
{
    QList<TaskListRow> rows;
    QList<SectionEntry> hiddenSections;
    QStringList keyboardIds; // the tasks shown, in order
    bool empty = false; // no task and no section at all: the empty state instead
};

inline const QString kNoSectionTitle = QStringLiteral("(Без раздела)");

// The manual list of a project: its tasks without a (known) section under
// "(Без раздела)", then each visible section with its tasks, open ones first, and
// for an editor an add row under each expanded group that adds into its section.
SectionedRows buildSectionedRows(const SectionedRowsInput& input);

} // namespace korvane
