#pragma once

#include "database/live_query.h"
#include "features/shell/application/task_schedule_signature.h"

#include <QHash>
#include <QString>

#include <memory>

namespace korvane {

class KorvaneDatabase;

using LiveTaskSchedules = std::shared_ptr<LiveQuery<QHash<QString, TaskSchedule>>>;

// The reminder schedule of every open task that has a reminder, due date or deadline,
// by task id, kept live from the task rows in memory: what the root state follows,
// without a copy of every task.
LiveTaskSchedules watchOpenTaskSchedules(KorvaneDatabase& db);

} // namespace korvane
