#pragma once

#include "database/sync/sync_credentials.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace korvane {

class SyncDatabase;

// What the sync client asks of the application: who is signed in, and how queued
// changes reach the backend.
class SyncConnector
{
public:
    virtual ~SyncConnector() = default;

    // None while nobody is signed in.
    virtual QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() = 0;
    // Sends queued changes until the queue is empty. Throws SyncUploadError (or any
    // other exception) to leave the current batch queued for a later try.
    virtual QCoro::Task<> uploadData(SyncDatabase& database) = 0;
    // The service refused the token: the next fetch must bring a fresh one.
    virtual QCoro::Task<> invalidateCredentials() { co_return; }
};

} // namespace korvane
