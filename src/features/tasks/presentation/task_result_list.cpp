#include "features/tasks/presentation/task_result_list.h"

#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_screen_rows.h"

namespace korvane {

TaskResultList::TaskResultList(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent)
    : TaskListView(std::move(environment), parent)
{
    setObjectName(QStringLiteral("taskResults"));
}

namespace {

TaskRowContext resultRowContext(const QHash<QString, QString>& projectNames)
{
    TaskRowContext context;
    context.projectName = [&projectNames](const std::optional<QString>& id) -> std::optional<QString> {
        if (!id)
            return std::nullopt;
        const auto found = projectNames.constFind(*id);
        return found == projectNames.cend() ? std::nullopt : std::optional<QString>(*found);
    };
    return context;
}

QList<TaskListRow> resultRows(const QList<TaskEntry>& tasks, qsizetype count, const QHash<QString, QString>& projectNames)
{
    const TaskRowContext context = resultRowContext(projectNames);
    QList<TaskListRow> rows;
    rows.reserve(count);
    for (const TaskEntry& task : tasks.first(count))
        rows.append(context.rowFor(task));
    return rows;
}

} // namespace

bool TaskResultList::followTaskChange(const TaskListChange& change, const QHash<QString, QString>& projectNames)
{
    const TaskRowContext context = resultRowContext(projectNames);
    return TaskListView::followTaskChange(change, [&context](const TaskEntry& task) { return context.rowFor(task); });
}

void TaskResultList::setTasks(const QList<TaskEntry>& tasks, const QHash<QString, QString>& projectNames)
{
    if (tasks.size() <= kFirstScreenfulRows) {
        setRows(resultRows(tasks, tasks.size(), projectNames));
        return;
    }
    // Many results: a keystroke paints the first of them, the rest follow it.
    replaceRowsFromFirstScreenful(resultRows(tasks, kFirstScreenfulRows, projectNames),
                                  [tasks, projectNames] { return resultRows(tasks, tasks.size(), projectNames); });
}

int TaskResultList::taskCount() const
{
    return listModel().rowCount();
}

} // namespace korvane
