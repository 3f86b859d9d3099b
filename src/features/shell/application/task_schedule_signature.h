#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvane {

struct TaskEntry;

// What a task's reminders depend on: its reminder, due date and deadline as epoch
// milliseconds (0 when absent) and its assignee, joined by ",".
QString taskScheduleSignature(const TaskEntry& task);

// The same fields kept as they are, for telling whether a task's reminders need
// scheduling again without making a text per task. One is kept for every open task
// with a time: an invalid time stands for none and a null id for nobody (48 bytes
// instead of 80).
struct TaskSchedule
{
    QDateTime reminderAt;
    QDateTime dueDate;
    QDateTime deadline;
    QString assigneeUserId;

    static TaskSchedule of(const TaskEntry& task);
    // Whether a time of it falls on `day` or later, so that it may still alert.
    bool hasTimeFrom(const QDate& day) const;
    bool operator==(const TaskSchedule&) const = default;
};

} // namespace korvane
