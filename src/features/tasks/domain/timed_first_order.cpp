/*
 * Puts a day's tasks in order by turning each into a TimedFirstKey and comparing the keys, for a
 * single pair or for a whole list.
 */
#include "features/tasks/domain/timed_first_order.h"

#include "shared/util/due_time.h"

#include <algorithm>
#include <compare>
#include <numeric>
#include <vector>

namespace korvane {

TimedFirstKey TimedFirstKey::of(const TaskEntry& task)
{
    const bool timed = task.dueDate && hasDueTime(*task.dueDate);
    // The smaller key sorts first, compared in field order: a timed task has false in front, and a
    // newer one has the lower negated time. Untimed tasks share 0 as their instant, so priority
    // decides even between different dates.
    return TimedFirstKey{
        !timed,
        timed ? task.dueDate->toMSecsSinceEpoch() : 0,
        task.priority,
        task.sortOrder,
        -task.createdAt.toMSecsSinceEpoch(),
    };
}

int compareTimedFirst(const TaskEntry& a, const TaskEntry& b)
{
    const std::strong_ordering order = TimedFirstKey::of(a) <=> TimedFirstKey::of(b);
    if (order < 0)
        return -1;
    return order > 0 ? 1 : 0;
}

QList<TaskEntry> sortTimedFirst(const QList<TaskEntry>& tasks)
{
    // Keys once per task, not once per comparison: today's list can be long.
    std::vector<TimedFirstKey> keys;
    keys.reserve(tasks.size());
    for (const TaskEntry& task : tasks)
        keys.push_back(TimedFirstKey::of(task));
    // Sorts indexes so that each key stays matched to its task: an untimed task listed before a
    // timed one gives positions 1, 0.
    std::vector<qsizetype> positions(tasks.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys[a] < keys[b]; });

    QList<TaskEntry> sorted;
    sorted.reserve(tasks.size());
    for (const qsizetype position : positions)
        sorted.append(tasks[position]);
    return sorted;
}

} // namespace korvane
