#pragma once

#include "database/daos/task_order_key.h"
#include "database/tables/tasks_table.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <vector>

namespace korvane {

// Takes many changed tasks into a list in the open-task order in one pass, cheaper
// than placing each one when many change (every single place shifts the rest of the
// list). `order` holds the key of each row of `old`, `members` the key of each listed
// id; both are brought up to date. The listed tasks in `leaving` go, and each of
// `arriving` (anything with `task` and `order`, once per listing) comes at its place.
// Returns the new list; the rows that stay are moved over from `old` unless another
// list shares them.
template<typename Arriving>
QList<TaskEntry> mergeTaskRows(QList<TaskEntry> old, std::vector<TaskOrderKey>& order,
                               QHash<QString, TaskOrderKey>& members, const QSet<QString>& leaving,
                               std::vector<Arriving> arriving)
{
    std::sort(arriving.begin(), arriving.end(), [](const Arriving& a, const Arriving& b) { return a->order < b->order; });
    QList<TaskEntry> tasks;
    std::vector<TaskOrderKey> merged;
    tasks.reserve(old.size() + qsizetype(arriving.size()));
    merged.reserve(size_t(tasks.capacity()));
    const bool own = old.isDetached();
    auto next = arriving.cbegin();
    for (qsizetype i = 0; i <= old.size(); ++i) {
        for (; next != arriving.cend() && (i == old.size() || (*next)->order < order[size_t(i)]); ++next) {
            tasks.append((*next)->entry());
            merged.push_back((*next)->order);
        }
        if (i < old.size() && !leaving.contains(old.at(i).id)) {
            if (own)
                tasks.append(std::move(old.data()[i]));
            else
                tasks.append(old.at(i));
            merged.push_back(order[size_t(i)]);
        }
    }
    for (const QString& id : leaving)
        members.remove(id);
    for (const Arriving& task : arriving)
        members.insert(task->id(), task->order);
    order = std::move(merged);
    return tasks;
}

} // namespace korvane
