#include "features/shell/application/open_task_schedules.h"

#include "database/daos/mirrored_task_map.h"
#include "database/daos/task_dao.h"
#include "database/daos/task_visibility.h"
#include "database/korvane_database.h"

namespace korvane {

LiveTaskSchedules watchOpenTaskSchedules(KorvaneDatabase& db)
{
    auto schedules = std::make_shared<MirroredTaskMap<TaskSchedule>>(
        db.taskDao().rowMirror(), [](const MirroredTask& row) -> std::optional<TaskSchedule> {
            // A task without a time has nothing to alert of: it takes no entry (a
            // third of the tasks are undated), and one that loses its times leaves.
            if (!task_visibility::isVisibleOpen(row) || (!row.reminderAt() && !row.dueDate() && !row.deadline()))
                return std::nullopt;
            return TaskSchedule(row.reminderAt(), row.dueDate(), row.deadline(), row.assigneeUserId());
        });
    db.adoptWatch(schedules);
    return schedules;
}

} // namespace korvane
