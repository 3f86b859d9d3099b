#pragma once

#include "database/tables/tasks_table.h"

#include <QList>

namespace korvane {

// Gives the tasks of an answer read on another thread copies of all their texts made
// on this thread, one copy of each text the answer shared among its tasks (a project's
// id). Kept from such an answer, each text would hold a page of the reading thread's
// heap resident long after the rest of the read was let go.
void makeTextsHere(QList<TaskEntry>& tasks);

} // namespace korvane
