#pragma once

#include "features/notifications/domain/reminder_kind.h"

#include <QString>

namespace korvane {

// The notification id of one alert of a task: 32-bit FNV-1a over the UTF-16 code
// units of "<task id>:<kind name>", low 31 bits, so it is stable across runs and
// never negative.
int taskAlertId(const QString& taskId, ReminderKind kind);
// The id of a mention notification on the task: derived from the due alert's id but
// never equal to it, so a mention does not replace the task's alert.
int mentionNotificationId(const QString& taskId);

} // namespace korvane
