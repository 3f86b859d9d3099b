#pragma once

#include <QDateTime>
#include <QString>

#include <limits>
#include <optional>

namespace korvane {

struct TaskEntry;

// What a task's reminders depend on: its reminder, due date and deadline as epoch
// milliseconds (0 when absent) and its assignee, joined by ",".
QString taskScheduleSignature(const TaskEntry& task);

// What the root state keeps of each open task with a time, to tell whether its
// reminders need scheduling again: its reminder, due date, deadline and assignee
// folded into one 64-bit fingerprint (equal fields, equal fingerprints; a real edit
// that keeps it is one chance in 2^64), and the latest of its times for whether it may
// still alert. 16 bytes where the fields as they are took 48, for tens of thousands of
// tasks.
class TaskSchedule
{
public:
    TaskSchedule() = default;
    TaskSchedule(const std::optional<QDateTime>& reminderAt, const std::optional<QDateTime>& dueDate,
                 const std::optional<QDateTime>& deadline, const std::optional<QString>& assigneeUserId);

    static TaskSchedule of(const TaskEntry& task);
    // Whether a time of it falls on `day` or later, so that it may still alert.
    bool hasTimeFrom(const QDate& day) const;
    bool operator==(const TaskSchedule&) const = default;

private:
    static constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

    // Epoch milliseconds of the latest time; kNoTime when it has none.
    qint64 m_latestMs = kNoTime;
    quint64 m_fingerprint = 0;
};

} // namespace korvane
