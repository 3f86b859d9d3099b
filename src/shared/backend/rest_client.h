#pragma once

#include "shared/backend/backend_config.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/http_transport.h"
#include "shared/backend/rest_filter.h"
#include "shared/backend/upsert_body.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace korvane {

class AuthClient;

enum class ConflictResolution { MergeDuplicates, IgnoreDuplicates };

// Tables and remote procedures of the backend's REST layer, as the signed-in user
// (the public key when signed out). A refused token is refreshed and the request
// sent once more. Failures throw BackendError with the server's message, status
// and code; no answer says "network".
class RestClient
{
public:
    RestClient(HttpTransport& transport, const BackendConfig& config, AuthClient& auth);

    QCoro::Task<QJsonArray> select(QString table, QStringList columns, QList<RestFilter> filters = {},
                                   std::optional<int> limit = std::nullopt);
    // Inserts the rows, or resolves a clash on `onConflict` (the primary key when
    // empty) by merging into or keeping the existing row.
    QCoro::Task<> upsert(QString table, QJsonArray rows, QString onConflict = {},
                         ConflictResolution resolution = ConflictResolution::MergeDuplicates);
    // The same with a body built beforehand (see UpsertBody).
    QCoro::Task<> upsert(QString table, UpsertBody body, QString onConflict = {},
                         ConflictResolution resolution = ConflictResolution::MergeDuplicates);
    QCoro::Task<> update(QString table, QJsonObject values, QList<RestFilter> filters);
    QCoro::Task<> remove(QString table, QList<RestFilter> filters);
    // The procedure's JSON answer; null for a procedure that returns nothing.
    QCoro::Task<QJsonValue> rpc(QString name, QJsonObject parameters = {});

private:
    QCoro::Task<HttpReply> send(HttpMethod method, QString path, QList<QPair<QString, QString>> query,
                                QByteArray body, QList<QPair<QByteArray, QByteArray>> extraHeaders, bool write);

    HttpTransport& m_transport;
    const BackendConfig& m_config;
    AuthClient& m_auth;
};

// The failure a REST answer carries.
BackendError restErrorFrom(const HttpReply& reply);

} // namespace korvane
