#pragma once

#include "database/daos/task_dao.h"
#include "database/daos/task_list_change.h"
#include "shared/providers/live_value.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace korvane {

class TaskCalendarDay;

// One live task list of the screens: a query of the task table that, for the
// day-scoped lists, is opened again for each new day, and that can drop the tasks
// assigned to other people. Unless it hides some, it shows the query's own list (no
// copy that the query's next edit in place would part from it): a change the query
// makes row by row is told on as it is (lastChange()).
class TaskListValue : public LiveValue<QList<TaskEntry>>, public TaskListChangeSource
{
public:
    // Opens the query for a day (the day is invalid for lists that do not follow it).
    using OpenQuery = std::function<LiveTaskList(const QDateTime& day)>;

    // `calendarDay` null: the list does not follow the day. `hideOthers` null: the
    // list never hides tasks of other people. `opensPerUser`: the query is opened
    // again for each signed-in user.
    TaskListValue(OpenQuery open, std::shared_ptr<TaskCalendarDay> calendarDay,
                  std::shared_ptr<LiveValue<bool>> hideOthers, bool opensPerUser = false);
    ~TaskListValue() override;

    const TaskListChange& lastChange() const override { return m_lastChange; }

private:
    void reopen();
    void onQueryChanged();
    void update();
    void onUserChanged();

    OpenQuery m_open;
    std::shared_ptr<TaskCalendarDay> m_calendarDay;
    std::shared_ptr<LiveValue<bool>> m_hideOthers;
    bool m_opensPerUser = false;
    LiveTaskList m_query;
    TaskListChange m_lastChange;
};

// The tasks that are unassigned or assigned to `userId`, order kept.
QList<TaskEntry> filterAssignedToOthers(const QList<TaskEntry>& tasks, const QString& userId);

} // namespace korvane
