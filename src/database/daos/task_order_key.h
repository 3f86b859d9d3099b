#pragma once

#include "database/tables/tasks_table.h"

#include <QString>

#include <limits>

namespace korvane {

// The open-task order: priority, due date (undated first), sort order, newest
// first, then the id so that equal rows never swap.
struct TaskOrderKey
{
    // An undated task's due time: before every real one, so that undated tasks lead
    // without a flag beside the time (and the 8 bytes of padding it cost each key).
    static constexpr qint64 kNoDue = std::numeric_limits<qint64>::min();

    qint64 priority = 0;
    qint64 dueMillis = kNoDue;
    qint64 sortOrder = 0;
    qint64 negatedCreatedMillis = 0;
    QString id;

    static TaskOrderKey of(const TaskEntry& task);
    bool hasDue() const { return dueMillis != kNoDue; }
    bool operator<(const TaskOrderKey& other) const;
    bool operator==(const TaskOrderKey&) const = default;
};

// The same order as an SQL ORDER BY clause, each column name led by `prefix`.
QString openTaskOrdering(const QString& prefix = {});
// The order a screen shows a list in by hand (the display's manual sort) as an SQL
// ORDER BY clause: by sort order, ties in the open-task order.
QString manualTaskOrdering();

} // namespace korvane
