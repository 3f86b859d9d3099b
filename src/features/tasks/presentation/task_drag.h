#pragma once

#include "database/tables/tasks_table.h"
#include "features/navigation/domain/task_drag_payload.h"

#include <optional>

class QMimeData;
class QPixmap;
class QPoint;
class QWidget;

namespace korvane {

// The one in-app drag of tasks. Sources start it with the task; targets (the
// sidebar's project rows, the upcoming feed's days, the week strip, project
// sections) read the typed payload back and decide with their own acceptance test.
DraggedTask draggedTaskOf(const TaskEntry& task);
QMimeData* taskMimeData(const TaskEntry& task);
std::optional<DraggedTask> draggedTaskIn(const QMimeData* data);
// Runs the drag with the floating card under the pointer; returns when it ends.
Qt::DropAction runTaskDrag(QWidget* source, const TaskEntry& task);
// The same drag with a card of the caller's, held at `hotSpot`.
Qt::DropAction runTaskDrag(QWidget* source, const TaskEntry& task, const QPixmap& card, const QPoint& hotSpot);

} // namespace korvane
