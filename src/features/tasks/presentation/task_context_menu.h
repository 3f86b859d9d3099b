#pragma once

#include "database/tables/tasks_table.h"

#include <QPoint>

#include <memory>

class QWidget;

namespace korvane {

struct TaskViewEnvironment;

// The row menu of wide windows: a "Срок" row of quick days, a "Приоритет" row and
// the task's commands. A quick button closes the menu only after its write
// succeeded; a failed write leaves it open with the reason shown in it.
// Returns the menu (already shown, deletes itself on close).
QWidget* showTaskContextMenu(QWidget* view, const QPoint& globalPos, std::shared_ptr<TaskViewEnvironment> environment,
                             const TaskEntry& task);

} // namespace korvane
