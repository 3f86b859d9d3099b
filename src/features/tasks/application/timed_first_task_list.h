#pragma once

#include "database/daos/task_dao.h"
#include "database/daos/task_list_change.h"
#include "database/daos/task_order_key.h"
#include "features/tasks/domain/timed_first_order.h"

#include <QHash>

#include <vector>

namespace korvane {

// A day's tasks in the day's order (timed first, see TimedFirstKey) over a list in the
// open-task order. A change its source makes row by row is placed here row by row
// too, by binary search, and told on in lastChange(); anything else sorts the
// source's rows again.
class TimedFirstTaskList : public LiveQuery<QList<TaskEntry>>, public TaskListChangeSource
{
public:
    explicit TimedFirstTaskList(LiveTaskList source);

    const TaskListChange& lastChange() const override { return m_lastChange; }

protected:
    void run() override;

private:
    // Ties of the day's order keep the open-task order, so the two together are total.
    struct Key
    {
        TimedFirstKey day;
        TaskOrderKey open;

        static Key of(const TaskEntry& task) { return {TimedFirstKey::of(task), TaskOrderKey::of(task)}; }
        bool operator<(const Key& other) const;
    };

    void onSourceChanged();
    // False when the change cannot be followed row by row (the list is sorted again).
    bool followRows(const TaskListChange& change);
    bool placeRow(QList<TaskEntry>& tasks, const TaskListRowChange& step);
    qsizetype positionOf(const Key& key) const;

    LiveTaskList m_source;
    // The key of each listed row, parallel to the list.
    std::vector<Key> m_keys;
    QHash<QString, Key> m_members;
    TaskListChange m_lastChange;
};

} // namespace korvane
