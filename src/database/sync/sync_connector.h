#pragma once

#include "database/sync/sync_credentials.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stop_token>

namespace korvane {

class SyncDatabase;
class WindowThreadCalls;

// What the sync client asks of the application: who is signed in, and how queued
// changes reach the backend.
class SyncConnector
{
public:
    virtual ~SyncConnector() = default;

    // None while nobody is signed in.
    virtual QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() = 0;
    // Sends queued changes until the queue is empty, or until `stop` is requested
    // (the connection it was started for was closed): then it returns at the next
    // point between requests, what went up having left the queue and the rest still
    // in it. Throws SyncUploadError (or any other exception) to leave the current
    // batch queued for a later try.
    virtual QCoro::Task<> uploadData(SyncDatabase& database, std::stop_token stop) = 0;
    // The service refused the token: the next fetch must bring a fresh one.
    virtual QCoro::Task<> invalidateCredentials() { co_return; }

    // The same connector for a sync client on a worker thread, made on this
    // connector's (the window's) thread and used on the worker's: it uploads from the
    // worker's own connection, and runs what must stay on the window's thread, such
    // as backend requests, through `window`. It may not touch this object's mutable
    // state. None: the worker runs each call of this connector on the window's thread
    // instead.
    virtual std::shared_ptr<SyncConnector> forWorkerThread(const WindowThreadCalls& window)
    {
        Q_UNUSED(window);
        return nullptr;
    }
};

} // namespace korvane
