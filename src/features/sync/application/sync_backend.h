#pragma once

#include "shared/backend/rest_client.h"
#include "shared/backend/rest_filter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

namespace korvane {

// The signed-in session as the connector needs it.
struct SyncSession
{
    QString accessToken;
    QString userId;
    std::optional<QString> email;
    // Whole seconds since the epoch.
    std::optional<qint64> expiresAt;
};

// What the upload connector uses of the hosted backend. Failures throw
// BackendError (status and code as the server sent them).
class SyncBackend
{
public:
    virtual ~SyncBackend() = default;

    virtual std::optional<SyncSession> currentSession() const = 0;
    // The sync service's address (a build setting).
    virtual QUrl syncEndpoint() const = 0;
    // Brings currentSession() and syncEndpoint() up to date where this backend reads
    // copies of them (one used from another thread than its client's).
    virtual QCoro::Task<> loadSession() { co_return; }

    virtual QCoro::Task<> upsert(QString table, QJsonArray rows, QString onConflict, ConflictResolution resolution) = 0;
    // The same rows with their body already built (see UpsertBody); a backend that
    // builds its own requests sends the rows.
    virtual QCoro::Task<> upsertBuilt(QString table, QJsonArray rows, UpsertBody body, QString onConflict,
                                      ConflictResolution resolution)
    {
        Q_UNUSED(body);
        co_await upsert(std::move(table), std::move(rows), std::move(onConflict), resolution);
    }
    virtual QCoro::Task<> update(QString table, QJsonObject values, QList<RestFilter> filters) = 0;
    virtual QCoro::Task<> remove(QString table, QList<RestFilter> filters) = 0;
    virtual QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters) = 0;
    // The token was refused: get a fresh session (once, shared by all callers).
    virtual QCoro::Task<> refreshSession() = 0;
};

} // namespace korvane
