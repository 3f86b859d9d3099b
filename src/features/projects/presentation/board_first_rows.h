#pragma once

#include "database/daos/mirrored_task.h"
#include "features/projects/presentation/project_task_layout.h"

#include <QDate>

#include <map>
#include <optional>
#include <vector>

namespace korvane {

// The first rows of each column of a project's board with each column's whole count,
// picked from the project's tasks handed over one at a time where they are held: a
// long project's board shows its first frame without a copy of every task. Only for
// the options whose columns and order within them are plain numbers of a task
// (grouped by priority or due date, in the order by hand or by priority, nothing
// filtered); a board of other options is laid out from all its tasks.
class BoardFirstRows
{
public:
    // The shape's own tasks are not read.
    BoardFirstRows(ProjectTaskLayoutInput shape, qsizetype rowsPerColumn);

    static bool canPick(const ProjectTaskLayoutInput& shape);

    // The next task in the list's order, where it is held (it must outlive layout()).
    void add(const MirroredTask& task);
    // The board as layoutProjectTasks() lays out all the tasks handed over, each column
    // with its first rows and its whole count; none when the columns laid out are not
    // those picked.
    std::optional<ProjectTaskLayout> layout() const;

private:
    struct Pick
    {
        qint64 sortKey = 0;
        qsizetype position = 0;
        const MirroredTask* task = nullptr;

        bool operator<(const Pick& other) const
        {
            return sortKey != other.sortKey ? sortKey < other.sortKey : position < other.position;
        }
    };

    struct Column
    {
        qsizetype count = 0;
        // The first tasks so far, as a heap with the last of them on top.
        std::vector<Pick> first;
    };

    qint64 columnKey(const MirroredTask& task) const;
    qint64 sortKey(const MirroredTask& task) const;

    ProjectTaskLayoutInput m_shape;
    qsizetype m_rowsPerColumn;
    QDate m_today;
    qsizetype m_position = 0;
    // By the key that orders the columns, as the board orders them.
    std::map<qint64, Column> m_columns;
};

} // namespace korvane
