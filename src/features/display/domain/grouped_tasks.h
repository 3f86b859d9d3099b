#pragma once

#include "database/tables/tasks_table.h"

#include <QList>
#include <QString>

namespace korvane {

// One group of a grouped list or one board column: its title and its tasks, in the
// order in which they came.
struct GroupedTasks
{
    QString title;
    QList<TaskEntry> tasks;
    bool operator==(const GroupedTasks&) const = default;
};

} // namespace korvane
