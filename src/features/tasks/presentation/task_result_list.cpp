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

} // namespace

bool TaskResultList::followTaskChange(const TaskListChange& change, const QHash<QString, QString>& projectNames)
{
    const TaskRowContext context = resultRowContext(projectNames);
    return TaskListView::followTaskChange(change, [&context](const TaskEntry& task) { return context.rowFor(task); });
}

void TaskResultList::setTasks(const QList<TaskEntry>& tasks, const QHash<QString, QString>& projectNames)
{
    const TaskRowContext context = resultRowContext(projectNames);
    QList<TaskListRow> rows;
    rows.reserve(tasks.size());
    for (const TaskEntry& task : tasks)
        rows.append(context.rowFor(task));
    setRows(std::move(rows));
}

int TaskResultList::taskCount() const
{
    return listModel().rowCount();
}

} // namespace korvane
