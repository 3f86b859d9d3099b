#pragma once

#include "database/daos/check_item_with_task.h"
#include "database/daos/task_list_change.h"
#include "database/live_query.h"
#include "features/display/domain/display_options.h"
#include "features/display/domain/task_label_names.h"
#include "features/task_views/presentation/task_page.h"

#include <optional>

namespace korvane {

class TaskScreenSources;
struct TaskRowContext;
template<typename T>
class LiveValue;

// "Сегодня": overdue tasks (with "На сегодня" and "Перенести…"), today's tasks, the
// open subtasks due by today, the add row preset to today, and, when the display
// options ask, what was completed today.
class TodayScreen : public TaskPage
{
    Q_OBJECT

public:
    explicit TodayScreen(std::shared_ptr<TaskViewEnvironment> environment, QWidget* parent = nullptr);

    // The overdue tasks as the list shows them (the display options' filters and
    // sort), worked out when asked: a long list is not kept a second time beside the
    // live one and the rows.
    QList<TaskEntry> shownOverdue() const;

private:
    void rebuild();
    // While the overdue tasks are still read at start: their first screenful, read
    // ahead of them, when it fills the screen and the rows are the plain list. False,
    // with nothing shown, otherwise.
    bool showFirstScreenfulAhead(const DisplayOptions& options, const TaskLabelNames& labels);
    // The tasks completed today are read only while the options show them.
    void followCompleted();
    // The plain list's rows; a long one shows its first screenful first.
    void showPlainRows(const QList<TaskEntry>& overdueShown, const QList<TaskEntry>& todayShown, const QList<TaskEntry>& completedShown,
                       const QList<CheckItemWithTask>& subtasks, const TaskRowContext& context);
    // Makes a change of the overdue or today's tasks on the rows shown, when they are
    // the plain list and the change leaves the list with tasks.
    bool followInPlace(const LiveValue<QList<TaskEntry>>& tasks, const TaskListChange& change);
    void showOpenCount();
    void onHeaderAction(const QString& key, int action);
    // A widget's reschedule or quick-add request, each carried out once.
    void takeWidgetRequests();
    void rescheduleOverdue(const QList<TaskEntry>& tasks);

    TaskScreenSources* m_sources;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_today;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_overdue;
    std::shared_ptr<LiveValue<QList<TaskEntry>>> m_completed;
    std::shared_ptr<LiveValue<QList<CheckItemWithTask>>> m_subtasks;
    std::shared_ptr<LiveQuery<std::optional<QList<TaskEntry>>>> m_overdueAhead;
    // The rows shown are the overdue and today's tasks in manual order, nothing
    // filtered or grouped.
    bool m_rowsFollowLists = false;
    bool m_handlingReschedule = false;
    bool m_handlingQuickAdd = false;
};

} // namespace korvane
