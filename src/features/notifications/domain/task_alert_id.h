#pragma once

#include "features/notifications/domain/reminder_kind.h"

#include <QString>

namespace korvane {

// The notification id of one alert of a task: 32-bit FNV-1a over the UTF-16 code
// units of "<task id>:<kind name>", low 31 bits, so it is stable across runs and
// never negative.
int taskAlertId(const QString& taskId, ReminderKind kind);

} // namespace korvane
