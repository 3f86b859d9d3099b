#pragma once

#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QWidget>

class QLabel;

namespace korvane {

class TaskListView;

// One column of the board: its title, its count and its task rows in a rounded
// panel. A live change updates it in place, so a row being dragged, a focused row
// or an open menu keeps its list.
class BoardColumn : public QWidget
{
    Q_OBJECT

public:
    BoardColumn(std::shared_ptr<TaskViewEnvironment> environment, QObject* wheelFilter, QWidget* parent = nullptr);

    // `rows` are the column's first `count` tasks, or all of them.
    void setContent(const QString& title, const QList<TaskListRow>& rows, qsizetype count);
    // The count after the title, as the list's rows stand now.
    void showCount();
    TaskListView* list() const { return m_list; }

private:
    QLabel* m_title;
    QLabel* m_count;
    QLabel* m_empty;
    TaskListView* m_list;
};

} // namespace korvane
