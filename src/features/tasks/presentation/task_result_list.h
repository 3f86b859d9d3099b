#pragma once

#include "database/tables/tasks_table.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QHash>

#include <functional>

namespace korvane {

// The tasks of a search or filter result as the task rows of every list. It scrolls
// itself, measuring rows as they come into view. A click opens the task, the arrow
// shortcuts walk the listed tasks.
class TaskResultList : public TaskListView
{
    Q_OBJECT

public:
    explicit TaskResultList(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);

    // Project names by id, for the rows' project chip. More tasks than a first
    // screenful, while the list shows its top: the first screenful now, the rest on
    // the next turns (isFilling()).
    void setTasks(const QList<TaskEntry>& tasks, const QHash<QString, QString>& projectNames = {});
    // Tasks [from, from + count) of the results, fewer at their end.
    using TaskStretch = std::function<QList<TaskEntry>(qsizetype from, qsizetype count)>;
    // The same for results still being found: the first screenful is asked for now, the
    // rest as the list fills. A list that shows just the first screenful of them (found
    // ahead) keeps it.
    void setTasksAsFound(const TaskStretch& tasks, const QHash<QString, QString>& projectNames = {});
    // One task of the live list changed in place: its row alone is given anew or taken
    // out. False, with nothing changed, when the caller must hand over all tasks.
    bool followTaskChange(const TaskListChange& change, const QHash<QString, QString>& projectNames);
    int taskCount() const;

private:
    void showFromFirstScreenful(QList<TaskListRow> first, RowStretch rest);
};

} // namespace korvane
