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
// scheduling again without making a text per task.
struct TaskSchedule
{
    std::optional<QDateTime> reminderAt;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> deadline;
    std::optional<QString> assigneeUserId;

    static TaskSchedule of(const TaskEntry& task);
    // Whether a time of it falls on `day` or later, so that it may still alert.
    bool hasTimeFrom(const QDate& day) const;
    bool operator==(const TaskSchedule&) const = default;
};

} // namespace korvane
