#pragma once

#include "features/notifications/application/pending_alert.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

namespace korvane {

// Writes the alert schedule file on a worker thread, one job after another in the
// order asked, so the UI thread never waits for the disk.
class AlertScheduleWriter : public QObject
{
    Q_OBJECT

public:
    explicit AlertScheduleWriter(QObject* parent = nullptr);
    // Finishes the jobs already asked for.
    ~AlertScheduleWriter() override;

    void save(const QString& path, QList<PendingAlert> alerts);
    void remove(const QString& path);
    // Blocks until every job asked for so far is done.
    void waitForDone();

Q_SIGNALS:
    // After each write, on the worker thread.
    void saved(const QString& path);

private:
    QThreadPool m_worker;
};

} // namespace korvane
