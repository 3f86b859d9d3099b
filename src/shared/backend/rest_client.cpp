/*
 * Turns table operations and procedure calls into HTTP requests below /rest/v1/ and reads the JSON
 * answers. Each operation prepares its query, body and extra headers and hands them to the private
 * send, which adds the credentials, retries once after a refused token and throws for an answer
 * that is not a success. So code after a send deals with successful replies alone. The transport,
 * configuration and auth client are held by reference and must outlive the client and its running
 * tasks.
 */
#include "shared/backend/rest_client.h"

#include "shared/backend/auth_client.h"
#include "shared/backend/backend_error.h"
#include "shared/backend/backend_headers.h"
#include "shared/backend/url_query.h"

#include <QJsonDocument>

#include <stdexcept>

namespace korvane {

namespace {

QList<QPair<QString, QString>> filterItems(const QList<RestFilter>& filters)
{
    QList<QPair<QString, QString>> items;
    for (const RestFilter& filter : filters)
        items << filter.queryItem();
    return items;
}

// Built outside the coroutines: GCC 12 cannot keep a braced list alive across co_await.
HeaderList preferHeader(const QByteArray& value)
{
    return {{QByteArrayLiteral("Prefer"), value}};
}

// An update or delete without a filter would hit every row the user can see.
void requireFilters(const QList<RestFilter>& filters)
{
    if (filters.isEmpty())
        throw std::invalid_argument("a table update or delete needs a row filter");
}

// Decides whether a 401 is about the token, and so worth a refresh. A code such as "PGRST301" says
// so; a body without a code, or one that is not JSON, gives an empty code and counts too. A 401
// with another code goes to the caller as an error.
bool isRejectedToken(const HttpReply& reply)
{
    if (reply.status != 401)
        return false;
    const QString code = QJsonDocument::fromJson(reply.body).object().value(QLatin1String("code")).toString();
    return code.isEmpty() || code.startsWith(QLatin1String("PGRST3"));
}

} // namespace

// A body that is not a JSON object leaves message and code empty, while the status is still passed
// on.
BackendError restErrorFrom(const HttpReply& reply)
{
    if (!reply.answered)
        return BackendError::noAnswer(reply.timedOut);
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    return BackendError::answered(reply.status, body.value(QLatin1String("message")).toString(),
                                  body.value(QLatin1String("code")).toString());
}

RestClient::RestClient(HttpTransport& transport, const BackendConfig& config, AuthClient& auth)
    : m_transport(transport)
    , m_config(config)
    , m_auth(auth)
{
}

QCoro::Task<HttpReply> RestClient::send(HttpMethod method, QString path, QList<QPair<QString, QString>> query,
                                        QByteArray body, QList<QPair<QByteArray, QByteArray>> extraHeaders, bool write)
{
    HttpRequest request;
    request.method = method;
    request.url = m_config.baseUrl;
    // The base URL's own path is kept in front: with base path "/api" and path "notes" the request
    // goes to "/api/rest/v1/notes".
    request.url.setPath(m_config.baseUrl.path() + QLatin1String("/rest/v1/") + path);
    if (!query.isEmpty())
        setEncodedQuery(request.url, query);
    request.body = body;

    // At most two passes: the retry condition demands attempt 0, so the second pass either returns
    // or throws.
    for (int attempt = 0;; ++attempt) {
        // Asked for on each pass, so that the retry picks up the token the auth client holds after
        // the recovery.
        const QString token = co_await m_auth.accessToken();
        // Assigned, not appended, so the retry does not carry the first pass's headers, old token
        // included.
        request.headers = restHeaders(m_config.publicKey, token.isEmpty() ? m_config.publicKey : token, write);
        request.headers += extraHeaders;
        HttpReply reply = co_await m_transport.send(request);
        // The order matters: the recovery is awaited only after a refused first pass that carried
        // a user token. Signed out there is nothing to refresh, and a failed recovery falls
        // through to the throw below with the original 401.
        if (attempt == 0 && !token.isEmpty() && isRejectedToken(reply) && co_await m_auth.recoverFromRejectedToken(token))
            continue;
        if (!reply.isSuccess())
            throw restErrorFrom(reply);
        co_return reply;
    }
}

QCoro::Task<QJsonArray> RestClient::select(QString table, QStringList columns, QList<RestFilter> filters,
                                           std::optional<int> limit)
{
    QList<QPair<QString, QString>> query;
    // Columns "id" and "name" become select=id,name; an empty list asks for all columns.
    query << qMakePair(QLatin1String("select"), columns.isEmpty() ? QLatin1String("*") : columns.join(QLatin1Char(',')));
    query << filterItems(filters);
    if (limit)
        query << qMakePair(QLatin1String("limit"), QString::number(*limit));
    const HttpReply reply = co_await send(HttpMethod::Get, table, query, {}, {}, false);
    // A body that is not a JSON array reads as an empty list.
    co_return QJsonDocument::fromJson(reply.body).array();
}

QCoro::Task<> RestClient::upsert(QString table, QJsonArray rows, QString onConflict, ConflictResolution resolution)
{
    co_await upsert(std::move(table), UpsertBody::of(rows), std::move(onConflict), resolution);
}

QCoro::Task<> RestClient::upsert(QString table, UpsertBody body, QString onConflict, ConflictResolution resolution)
{
    // Nothing to write: returns before a token is asked for or a request sent.
    if (body.isEmpty())
        co_return;
    QList<QPair<QString, QString>> query;
    if (!onConflict.isEmpty())
        query << qMakePair(QLatin1String("on_conflict"), onConflict);
    if (body.columns)
        query << qMakePair(QLatin1String("columns"), *body.columns);
    // return=minimal asks the server to leave the written rows out of its answer, which is not
    // read here.
    const QByteArray prefer = resolution == ConflictResolution::MergeDuplicates
        ? QByteArrayLiteral("resolution=merge-duplicates,return=minimal")
        : QByteArrayLiteral("resolution=ignore-duplicates,return=minimal");
    co_await send(HttpMethod::Post, table, query, body.json, preferHeader(prefer), true);
}

QCoro::Task<> RestClient::update(QString table, QJsonObject values, QList<RestFilter> filters)
{
    requireFilters(filters);
    co_await send(HttpMethod::Patch, table, filterItems(filters), QJsonDocument(values).toJson(QJsonDocument::Compact),
                  preferHeader("return=minimal"), true);
}

QCoro::Task<> RestClient::remove(QString table, QList<RestFilter> filters)
{
    requireFilters(filters);
    co_await send(HttpMethod::Delete, table, filterItems(filters), {},
                  preferHeader("return=minimal"), true);
}

QCoro::Task<QJsonValue> RestClient::rpc(QString name, QJsonObject parameters)
{
    const HttpReply reply = co_await send(HttpMethod::Post, QLatin1String("rpc/") + name, {},
                                          QJsonDocument(parameters).toJson(QJsonDocument::Compact), {}, true);
    // Trimmed first so that a body of mere whitespace counts as no answer. Wrapped in brackets it
    // would parse as an empty array, with no first element to return.
    const QByteArray trimmed = reply.body.trimmed();
    if (trimmed.isEmpty())
        co_return QJsonValue(QJsonValue::Null);
    // Wrapped, so that a bare scalar answer ("abc", 42, null) parses too.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + trimmed + "]");
    // The body 42 becomes [42] and comes back as the number 42; a bare word such as oops makes the
    // wrapped text invalid JSON and ends here, even though the status was a success.
    if (!wrapped.isArray())
        throw BackendError(BackendError::Kind::Api, QLatin1String("unreadable answer"), reply.status);
    co_return wrapped.array().first();
}

} // namespace korvane
