#pragma once

#include "database/daos/task_list_change.h"
#include "features/display/domain/display_pipeline_cache.h"
#include "features/tasks/domain/task_list_query.h"
#include "features/task_views/presentation/task_page.h"

#include <memory>
#include <vector>

namespace korvane {

class TaskScreenSources;
struct DisplayOptions;
struct GroupedPositions;
struct TaskRowContext;
template<typename T>
class LiveValue;

// A list screen for one task query (the inbox): its live list through the display
// pipeline (filter, sort, then group, board or calendar), with the header count taken
// before the filters.
class TaskListScreen : public TaskPage
{
    Q_OBJECT

public:
    struct Copy
    {
        QString title;
        QString displayKey;
        QString emptyTitle;
        QString emptyMessage;
    };

    TaskListScreen(std::shared_ptr<TaskViewEnvironment> environment, const TaskListQuery& query, const Copy& copy,
                   QWidget* parent = nullptr);

private:
    void watchTasks();
    void rebuild();
    // Before the list answers, the first screenful of the inbox's open tasks read
    // ahead, when the list shows them plain and by hand; false when it cannot.
    bool showFirstScreenfulAhead(const DisplayOptions& options);
    // The rows of the tasks' groups; a long plain list shows its first screenful first.
    void showRows(const QList<TaskEntry>& source, const std::vector<GroupedPositions>& groups, bool headers,
                  const TaskRowContext& context);
    // Makes a change of the open tasks on the rows shown, when they are its plain list.
    bool followInPlace(const TaskListChange& change);
    void showOpenCount();

    TaskListQuery m_query;
    Copy m_copy;
    TaskScreenSources* m_sources;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_open;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_withCompleted;
    // The inbox's first rows read ahead of its list (none for other queries).
    std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> m_openAhead;
    // Kept from one rebuild to the next: a write changes a few tasks of the list.
    DisplayPipelineCache m_displayCache;
    // The rows shown are the open tasks in manual order, nothing filtered or grouped.
    bool m_rowsFollowOpen = false;
};

} // namespace korvane
