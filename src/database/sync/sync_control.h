#pragma once

#include "database/sync/sync_status.h"

#include <QObject>

#include <qcoro/qcorotask.h>

namespace korvane {

class SyncConnector;
class SyncDatabase;

// What the window uses of a sync client, wherever the client runs: its status,
// connecting and disconnecting it, and asking for an upload. Every call returns at
// once; status changes are signalled on the window's thread.
class SyncControl : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual const SyncStatus& status() const = 0;
    virtual bool isConnectRequested() const = 0;
    // The window's side of the file whose queue the client uploads.
    virtual SyncDatabase& database() = 0;

    // The connector must outlive the connection (until disconnect()).
    virtual void connect(SyncConnector& connector) = 0;
    virtual void disconnect() = 0;
    // Starts an upload now if anything waits.
    virtual void triggerUpload() = 0;
    // How many changes wait in the upload queue, counted on the client's own
    // connection (off the window's thread when the client runs on a worker).
    virtual QCoro::Task<qint64> pendingUploadCount() = 0;

Q_SIGNALS:
    void statusChanged(const korvane::SyncStatus& status);
};

} // namespace korvane
