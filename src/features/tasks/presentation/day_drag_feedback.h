#pragma once

#include "database/tables/tasks_table.h"

#include <QPixmap>
#include <QPoint>

namespace korvane {

// The card under the finger while a task is carried to a day (long press on the
// upcoming feed): the row's width (320 when unknown), a ring in the priority
// colour, the title on one line and an event icon, on a raised card with an accent
// edge and a shadow.
QPixmap dayDragFeedback(const TaskEntry& task, int width, qreal devicePixelRatio);
// Where the shadow leaves the card inside that picture.
int dayDragFeedbackMargin();
// The picture's point under the pointer: above and left of the card (outside its
// shadow too), so the card trails the pointer and the day under it stays in sight.
QPoint dayDragHotSpot();
// The card's width for a row this wide: the row's, at most 320, so it stays a label.
int dayDragCardWidth(int rowWidth);

} // namespace korvane
