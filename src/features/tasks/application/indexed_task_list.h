#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/application/visible_task_index.h"
#include "shared/providers/live_value.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>

namespace korvane {

// The visible tasks that pass a test, in the open-task order, kept current from the
// index: a write that touches none of its tasks costs one test per changed task.
class IndexedTaskList : public LiveValue<QList<TaskEntry>>
{
public:
    // Prepares a test for one pass over the index (reads the user, today, …) and
    // returns it.
    using Test = std::function<bool(const IndexedTask&)>;
    using PrepareTest = std::function<Test(const VisibleTaskIndex&)>;

    IndexedTaskList(std::shared_ptr<VisibleTaskIndex> index, PrepareTest prepare);

private:
    void onIndexChanged(const QSet<QString>& taskIds, bool everything);
    void rebuild();

    std::shared_ptr<VisibleTaskIndex> m_index;
    PrepareTest m_prepare;
    QSet<QString> m_members;
};

} // namespace korvane
