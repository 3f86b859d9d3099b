#pragma once

#include <QDateTime>
#include <QString>

namespace korvane {

// What the user is told after setting a reminder: when it fires, or why it may not.
QString reminderOutcomeMessage(const QDateTime& at, bool notificationsPermitted, bool batterySavingIgnored);

} // namespace korvane
