#pragma once

#include "database/tables/tasks_table.h"

#include <QPixmap>

namespace korvane {

// The card under the finger while a task is carried to a day (long press on the
// upcoming feed): the row's width (320 when unknown), a ring in the priority
// colour, the title on one line and an event icon, on a raised card with an accent
// edge and a shadow.
QPixmap dayDragFeedback(const TaskEntry& task, int width, qreal devicePixelRatio);
// Where the shadow leaves the card inside that picture.
int dayDragFeedbackMargin();

} // namespace korvane
