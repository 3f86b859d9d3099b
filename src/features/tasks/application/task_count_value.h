#pragma once

#include "database/daos/task_dao.h"
#include "shared/providers/live_value.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace korvane {

class TaskCalendarDay;

// How many tasks one of the screens' lists holds, for the sidebar: opened again for
// each new day and, while others' tasks are hidden, for the signed-in user whose
// tasks stay, so that it follows the list it counts. Until a new count has its
// number the last one is kept.
class TaskCountValue : public LiveValue<int>
{
public:
    // Opens the count for a day (invalid for counts that do not follow it) keeping,
    // when given, only the tasks unassigned or assigned to that user.
    using OpenCount = std::function<LiveTaskCount(const QDateTime& day, const std::optional<QString>& keptUser)>;

    // `calendarDay` null: the count does not follow the day. `hideOthers` null: it
    // never leaves out others' tasks. `opensPerUser`: it is opened again for each
    // signed-in user.
    TaskCountValue(OpenCount open, std::shared_ptr<TaskCalendarDay> calendarDay, std::shared_ptr<LiveValue<bool>> hideOthers,
                   bool opensPerUser = false);

private:
    void reopen();
    void forward();
    std::optional<QString> keptUser() const;

    OpenCount m_open;
    std::shared_ptr<TaskCalendarDay> m_calendarDay;
    std::shared_ptr<LiveValue<bool>> m_hideOthers;
    bool m_opensPerUser = false;
    LiveTaskCount m_count;
    // What the open count was opened for, so that only a real change opens it again.
    std::optional<QString> m_openedFor;
};

} // namespace korvane
