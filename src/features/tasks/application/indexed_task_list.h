#pragma once

#include "database/daos/task_list_change.h"
#include "database/tables/tasks_table.h"
#include "features/tasks/application/visible_task_index.h"
#include "shared/providers/live_value.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

namespace korvane {

// The visible tasks that pass a test, in the open-task order, kept current from the
// index: after a write only the changed tasks are tested again and moved in place,
// and lastChange() says which rows came, went, moved or changed.
class IndexedTaskList : public LiveValue<QList<TaskEntry>>, public TaskListChangeSource
{
public:
    // Prepares a test for one pass over the index (reads the user, today, …) and
    // returns it.
    using Test = std::function<bool(const IndexedTask&)>;
    using PrepareTest = std::function<Test(const VisibleTaskIndex&)>;
    // The only tasks that can pass the test, in the open-task order, found faster than
    // by testing every task (search finds its text in the index's one text).
    using Narrow = std::function<std::vector<const IndexedTask*>(VisibleTaskIndex&)>;

    IndexedTaskList(std::shared_ptr<VisibleTaskIndex> index, PrepareTest prepare, Narrow narrow = {});

    const TaskListChange& lastChange() const override { return m_lastChange; }

private:
    void onIndexChanged(const QSet<QString>& taskIds, bool everything);
    void rebuild();
    void update(const QSet<QString>& taskIds, const Test& test);
    // Edits the listed task's row at `at`; false when its place changed.
    bool changeInPlace(QList<TaskEntry>& tasks, const IndexedTask& task, qsizetype at);
    // Takes the task out of the list and places it again if it passes.
    void move(QList<TaskEntry>& tasks, const QString& id, const Test& test);
    // Many tasks that come, go or move (a download): merged in one pass.
    void mergeChanges(QList<TaskEntry> tasks, const std::vector<QString>& taskIds, const Test& test);
    qsizetype positionOf(const TaskOrderKey& order) const;
    // The listed tasks' order keys by id. A rebuild leaves them to be made a stretch
    // per turn after it (a new query answers sooner, and the first change finds them
    // made instead of making them all in its turn); a change that comes first makes
    // the rest at once.
    QHash<QString, TaskOrderKey>& members();
    void addMembers(int rebuild);

    std::shared_ptr<VisibleTaskIndex> m_index;
    PrepareTest m_prepare;
    Narrow m_narrow;
    // The order key of each listed task, parallel to the list, to find its place.
    std::vector<TaskOrderKey> m_order;
    QHash<QString, TaskOrderKey> m_members;
    bool m_membersMade = true;
    size_t m_nextMember = 0;
    int m_rebuilds = 0;
    TaskListChange m_lastChange;
};

} // namespace korvane
