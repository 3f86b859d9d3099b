#include "features/tasks/presentation/task_result_list.h"

#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_screen_rows.h"

#include <algorithm>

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

// The rows of tasks [from, from + count), fewer at the list's end.
QList<TaskListRow> resultRows(const QList<TaskEntry>& tasks, qsizetype from, qsizetype count,
                              const QHash<QString, QString>& projectNames)
{
    const TaskRowContext context = resultRowContext(projectNames);
    const qsizetype end = from + std::min(count, std::max<qsizetype>(0, tasks.size() - from));
    QList<TaskListRow> rows;
    rows.reserve(end - from);
    for (qsizetype at = from; at < end; ++at)
        rows.append(context.rowFor(tasks.at(at)));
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
        setRows(resultRows(tasks, 0, tasks.size(), projectNames));
        return;
    }
    // Many results: a keystroke paints the first of them, the rest follow it.
    showFromFirstScreenful(resultRows(tasks, 0, kFirstScreenfulRows, projectNames),
                           [tasks, projectNames](qsizetype from, qsizetype count) {
                               return resultRows(tasks, from, count, projectNames);
                           });
}

void TaskResultList::setTasksAsFound(const TaskStretch& tasks, const QHash<QString, QString>& projectNames)
{
    // One task past the first screenful says whether more follow.
    const QList<TaskEntry> first = tasks(0, kFirstScreenfulRows + 1);
    if (first.size() <= kFirstScreenfulRows) {
        setRows(resultRows(first, 0, first.size(), projectNames));
        return;
    }
    showFromFirstScreenful(resultRows(first, 0, kFirstScreenfulRows, projectNames),
                           [tasks, projectNames](qsizetype from, qsizetype count) {
                               return resultRows(tasks(from, count), 0, count, projectNames);
                           });
}

void TaskResultList::showFromFirstScreenful(QList<TaskListRow> first, RowStretch rest)
{
    // No more than a first screenful shown (the first results found while the rest
    // were looked for): kept if they are these rows, the rest added below them.
    if (listModel().rowCount() <= first.size())
        setRowsFromFirstScreenful(std::move(first), std::move(rest));
    else
        replaceRowsFromFirstScreenful(std::move(first), std::move(rest));
}

int TaskResultList::taskCount() const
{
    return listModel().rowCount();
}

} // namespace korvane
