#pragma once

#include <QDateTime>
#include <QString>

namespace korvane {

// When an inbox entry was made, as the mention inbox shows it: "HH:mm" today,
// "d MMM, HH:mm" earlier this year, "d MMM y" in another year (local time).
QString mentionTimeLabel(const QDateTime& createdAt, const QDateTime& now);
// The notification centre's shorter form: "HH:mm" today, "d MMM" this year, else "d MMM y".
QString notificationTimeLabel(const QDateTime& createdAt, const QDateTime& now);

} // namespace korvane
