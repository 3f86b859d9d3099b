#pragma once

#include "features/notifications/application/pending_alert.h"

#include <QList>
#include <QString>

namespace korvane {

// The waiting alerts kept in a small JSON file, so they survive a restart.
class AlertScheduleFile
{
public:
    // A missing or damaged file reads as no alerts.
    static QList<PendingAlert> load(const QString& path);
    // Replaces the file in one step; a failed write is logged, never thrown.
    static void save(const QString& path, const QList<PendingAlert>& alerts);
};

} // namespace korvane
