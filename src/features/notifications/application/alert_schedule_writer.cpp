/*
 * Queues schedule writes and removals on a single-thread pool, so a removal asked for after a save
 * also runs after it.
 */
#include "features/notifications/application/alert_schedule_writer.h"

#include "features/notifications/application/alert_schedule_file.h"

#include <QDebug>
#include <QFile>

namespace korvane {

AlertScheduleWriter::AlertScheduleWriter(QObject* parent)
    : QObject(parent)
{
    // One thread keeps the jobs in order: a later schedule never lands under an older one.
    m_worker.setMaxThreadCount(1);
}

AlertScheduleWriter::~AlertScheduleWriter()
{
    // Queued saves emit through this object, so it must not go away before they finish.
    waitForDone();
}

void AlertScheduleWriter::save(const QString& path, QList<PendingAlert> alerts)
{
    m_worker.start([this, path, alerts = std::move(alerts)] {
        AlertScheduleFile::save(path, alerts);
        // The file writer only logs a failure, so this signals that the attempt has ended, not
        // that it succeeded.
        Q_EMIT saved(path);
    });
}

void AlertScheduleWriter::remove(const QString& path)
{
    m_worker.start([path] {
        if (QFile::exists(path) && !QFile::remove(path))
            qWarning() << "notifications: cannot remove the alert schedule" << path;
    });
}

void AlertScheduleWriter::waitForDone()
{
    m_worker.waitForDone();
}

} // namespace korvane
