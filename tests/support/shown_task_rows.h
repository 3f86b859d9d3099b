#pragma once

#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"

#include <QStringList>

namespace korvane::test {

// The task rows a list shows, as "id:title:completed", to compare two screens.
inline QStringList shownTaskRows(const TaskListView& list)
{
    QStringList rows;
    const TaskListModel& model = list.listModel();
    for (int i = 0; i < model.rowCount(); ++i) {
        const ListedTask& task = model.rowAt(i).task;
        rows << task.id + QLatin1Char(':') + task.title + QLatin1Char(':') + QString::number(task.isCompleted());
    }
    return rows;
}

} // namespace korvane::test
