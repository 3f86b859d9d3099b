#pragma once

#include "database/daos/check_item_counts.h"
#include "database/daos/task_list_change.h"
#include "database/tables/projects_table.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/display_pipeline.h"
#include "features/display/domain/task_label_names.h"
#include "features/tasks/presentation/task_list_row.h"
#include "features/tasks/presentation/task_screen_rows.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class LiveQueryBase;
class LiveValueBase;
class NextTurnCall;
class ProviderScope;
template<typename T>
class LiveValue;

// The side sources every task screen reads besides its task lists: the stored
// display options of its key, the active projects, every task's label names and the
// subtask counts. Each falls back to its empty default while it loads or when it
// failed. changed() is coalesced to once per event-loop turn, so a write that
// touches several sources rebuilds a screen once.
class TaskScreenSources : public QObject
{
    Q_OBJECT

public:
    TaskScreenSources(ProviderScope& scope, const QString& displayKey, QObject* parent = nullptr);

    // Also follow this value (a LiveValue or LiveQuery held alive by the sources).
    void follow(std::shared_ptr<LiveValueBase> value);
    void follow(std::shared_ptr<LiveQueryBase> value);
    // Also follow this task list, whose change `inPlace` may make on the rows shown
    // at once (true); otherwise, or with a rebuild already due, changed() follows.
    void followRows(std::shared_ptr<LiveValue<QList<TaskEntry>>> value,
                    std::function<bool(const TaskListChange&)> inPlace);

    // Whether every side source has arrived (with data or an error). Rows built before
    // show tasks without their project names and labels, and are built again a turn
    // later.
    bool isReady() const;

    // The stored display options have been read (or failed to): displayOptions() is no longer the defaults meanwhile.
    bool hasDisplayOptions() const;
    DisplayOptions displayOptions() const;
    QList<ProjectEntry> projects() const;
    TaskLabelNames labelNames() const;
    QHash<QString, CheckItemCounts> checkCounts() const;
    // The project's name, or "Входящие" for none or an unknown id.
    ProjectNaming projectNaming() const;
    // None for a task without a project or with one that is not active.
    std::optional<QString> projectNameOf(const std::optional<QString>& projectId) const;
    // The assignee as a member of the task's project; none without a project, without
    // an assignee, or when the assignee is not a member.
    std::optional<TaskTileAssignee> assigneeOf(const TaskEntry& task) const;
    // What rows show besides their task: labels, subtask counts, project names and
    // assignees, read from these sources as the rows are built.
    TaskRowContext rowContext(const TaskLabelNames& labels) const;

Q_SIGNALS:
    void changed();

private:
    struct Held;
    std::shared_ptr<Held> m_held;
    NextTurnCall* m_changed;
};

} // namespace korvane
