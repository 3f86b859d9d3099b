#pragma once

#include <QDebug>
#include <QString>

#include <array>

namespace korvane {

// The four alerts a task can have, always handled in this order.
enum class ReminderKind
{
    Reminder,
    Deadline,
    DeadlineLead,
    Due,
};

inline constexpr std::array<ReminderKind, 4> kReminderKinds{ReminderKind::Reminder, ReminderKind::Deadline,
                                                           ReminderKind::DeadlineLead, ReminderKind::Due};

// "reminder", "deadline", "deadlineLead", "due": part of the alert id.
QString reminderKindName(ReminderKind kind);

// Prints "ReminderKind.deadlineLead" and so on.
QDebug operator<<(QDebug debug, ReminderKind kind);

} // namespace korvane
