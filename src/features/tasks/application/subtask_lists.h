#pragma once

#include "database/daos/check_item_with_task.h"

#include <QDateTime>
#include <QList>
#include <QMap>

namespace korvane {

// Open dated subtasks due before the day after `day` (overdue ones included).
QList<CheckItemWithTask> subtasksDueBy(const QList<CheckItemWithTask>& items, const QDateTime& day);

// Open dated subtasks due on or after `day`, by the local midnight of their day.
QMap<QDateTime, QList<CheckItemWithTask>> subtasksByDayFrom(const QList<CheckItemWithTask>& items, const QDateTime& day);

} // namespace korvane
