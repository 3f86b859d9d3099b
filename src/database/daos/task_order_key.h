#pragma once

#include "database/tables/tasks_table.h"

#include <QString>

namespace korvane {

// The open-task order: priority, due date (undated first), sort order, newest
// first, then the id so that equal rows never swap.
struct TaskOrderKey
{
    qint64 priority = 0;
    bool hasDue = false;
    qint64 dueMillis = 0;
    qint64 sortOrder = 0;
    qint64 negatedCreatedMillis = 0;
    QString id;

    static TaskOrderKey of(const TaskEntry& task);
    bool operator<(const TaskOrderKey& other) const;
    bool operator==(const TaskOrderKey&) const = default;
};

// The same order as an SQL ORDER BY clause, each column name led by `prefix`.
QString openTaskOrdering(const QString& prefix = {});
// The order a screen shows a list in by hand (the display's manual sort) as an SQL
// ORDER BY clause: by sort order, ties in the open-task order.
QString manualTaskOrdering();

} // namespace korvane
