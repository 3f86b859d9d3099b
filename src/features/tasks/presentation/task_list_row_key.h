#pragma once

#include "features/tasks/presentation/task_list_row.h"

#include <QHashFunctions>
#include <QString>

namespace korvane {

// A row's identity across updates, as TaskListRow::key() names it, without building
// a string: the row's own id text is shared, so making and comparing keys allocates
// nothing.
struct TaskListRowKey
{
    TaskListRow::Kind kind = TaskListRow::Kind::Task;
    QString text;    // task id, header key (or title), subtask id, add-row or spacer key
    qint64 day = 0;  // day headers and add rows: the day's Julian number; tasks: their repeat

    bool operator==(const TaskListRowKey&) const = default;

    static TaskListRowKey of(const TaskListRow& row);
    // Whether two rows have one key, without making either.
    static bool same(const TaskListRow& a, const TaskListRow& b);
    // Whether the row has this key, without making the row's.
    bool matches(const TaskListRow& row) const;
};

inline size_t qHash(const TaskListRowKey& key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.kind), key.text, key.day);
}

} // namespace korvane
