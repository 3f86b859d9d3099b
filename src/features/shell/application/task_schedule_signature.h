#pragma once

#include <QString>

namespace korvane {

struct TaskEntry;

// What a task's reminders depend on: its reminder, due date and deadline as epoch
// milliseconds (0 when absent) and its assignee, joined by ",".
QString taskScheduleSignature(const TaskEntry& task);

} // namespace korvane
