/*
 * Gives each reminder kind its text name, which the debug operator reuses.
 */
#include "features/notifications/domain/reminder_kind.h"

namespace korvane {

QString reminderKindName(ReminderKind kind)
{
    switch (kind) {
    case ReminderKind::Reminder:
        return QStringLiteral("reminder");
    case ReminderKind::Deadline:
        return QStringLiteral("deadline");
    case ReminderKind::DeadlineLead:
        return QStringLiteral("deadlineLead");
    case ReminderKind::Due:
        // Due shares the final return, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("due");
}

QDebug operator<<(QDebug debug, ReminderKind kind)
{
    // Restores the caller's quoting and spacing settings on return.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "ReminderKind." << reminderKindName(kind);
    return debug;
}

} // namespace korvane
