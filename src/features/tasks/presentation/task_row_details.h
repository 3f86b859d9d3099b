#pragma once

#include "database/daos/check_item_counts.h"
#include "database/tables/projects_table.h"
#include "features/display/domain/task_label_names.h"
#include "features/tasks/presentation/task_list_row.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <optional>

namespace korvane {

class LiveValueBase;
class NextTurnCall;
class ProviderScope;

// What a task row shows besides its task: the label names, the subtask counts, the
// project's name and the assignee as a member of that project. One per window, read
// by every task list, so a row shows the same facts on every screen whether or not
// its screen looked them up. Each source counts as empty while it loads or after it
// failed; changed() is coalesced to once per event-loop turn.
class TaskRowDetails : public QObject
{
    Q_OBJECT

public:
    explicit TaskRowDetails(ProviderScope& scope, QObject* parent = nullptr);
    ~TaskRowDetails() override;

    // Whether every source has arrived (with data or an error).
    bool isReady() const;

    QList<ProjectEntry> projects() const;
    TaskLabelNames labelNames() const;
    QHash<QString, CheckItemCounts> checkCounts() const;
    // None for a task without a project or with one that is not active.
    std::optional<QString> projectNameOf(const std::optional<QString>& projectId) const;
    // None without a project, without an assignee, or when the assignee is not a
    // member of the task's project.
    std::optional<TaskTileAssignee> assigneeOf(const std::optional<QString>& projectId,
                                               const std::optional<QString>& assigneeUserId) const;

    // Fills in the task rows' project names, labels, subtask counts and assignees
    // where the screen gave none; a row the screen filled keeps what it was given,
    // and a row that shows no project gets no name. Details filled here before
    // (TaskListRow::filledDetails) are brought up to date, so rows filled once can be
    // filled again instead of kept apart unfilled. Returns whether any row changed.
    bool fill(QList<TaskListRow>& rows) const;

Q_SIGNALS:
    void changed();

private:
    void watch(const std::shared_ptr<LiveValueBase>& source);
    void forgetIndexes();

    struct Sources;
    std::unique_ptr<Sources> m_sources;
    NextTurnCall* m_changed;
};

// The window's row details, made on first read.
std::shared_ptr<TaskRowDetails> taskRowDetails(ProviderScope& scope);

} // namespace korvane
