#pragma once

#include "features/display/domain/grouped_tasks.h"
#include "features/tasks/presentation/task_screen_rows.h"
#include "features/tasks/presentation/task_view_environment.h"

#include <QScrollArea>

class QHBoxLayout;

namespace korvane {

class BoardColumn;
class TaskKeyboardScope;

// Columns side by side, each a list of task rows in a rounded panel; a vertical wheel
// scrolls the board sideways. A screen hands it the columns of applyBoardColumns.
class BoardLayout : public QScrollArea
{
    Q_OBJECT

public:
    BoardLayout(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);

    void setColumns(QList<GroupedTasks> columns, const TaskRowContext& context);
    int columnCount() const { return int(m_columns.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // The columns of m_columns in their order: the same widget for the same group, so
    // each keeps its own scroll; new ones for new groups, and those gone let go.
    void matchColumns();
    // Lays the columns out in their order; nothing moves when the order stands.
    void placeColumns();

    std::shared_ptr<TaskViewEnvironment> m_environment;
    QList<GroupedTasks> m_columns;
    TaskRowContext m_context;
    QWidget* m_strip;
    QHBoxLayout* m_row = nullptr;
    // Shown columns in order, each with the key of its group.
    QList<BoardColumn*> m_boardColumns;
    QStringList m_columnKeys;
    TaskKeyboardScope* m_scope;
};

} // namespace korvane
