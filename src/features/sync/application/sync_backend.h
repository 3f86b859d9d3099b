#pragma once

#include <QByteArray>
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

// One call of the backend's table interface (base <URL>/rest/v1).
struct RestCall
{
    enum class Method { Get, Post, Patch, Delete };

    Method method = Method::Post;
    // "tasks" or "rpc/apply_task_patch".
    QString path;
    // Already percent-encoded, without the "?".
    QString query;
    // JSON text, or empty for none.
    QByteArray body;
    // The Prefer header, or empty.
    QString prefer;
};

struct RestAnswer
{
    // 0 when no HTTP answer came.
    int status = 0;
    QByteArray body;
    // Why no answer came (network, time-out).
    QString networkError;
};

// What the upload connector uses of the hosted backend.
class SyncBackend
{
public:
    virtual ~SyncBackend() = default;

    virtual std::optional<SyncSession> currentSession() const = 0;
    // The sync service's address (a build setting).
    virtual QUrl syncEndpoint() const = 0;
    virtual QCoro::Task<RestAnswer> send(RestCall call) = 0;
    // The token was refused: get a fresh session (once, shared by all callers).
    virtual QCoro::Task<> refreshSession() = 0;
};

} // namespace korvane
