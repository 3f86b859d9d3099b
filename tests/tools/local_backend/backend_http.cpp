#include "backend_http.h"

#include "support/local_backend_process.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <QUuid>

namespace korvane::test {

HttpResult BackendHttp::send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body,
                             const Headers& headers)
{
    QNetworkRequest request(QUrl(m_backend.baseUrl() + pathAndQuery));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    if (!request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = m_manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(m_timeoutMs + 1000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpResult result;
    // A connection-level failure (errors below 100) means no complete answer arrived.
    const bool connectionFailed = reply->error() > QNetworkReply::NoError && reply->error() < 100;
    result.status = connectionFailed ? 0 : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        result.headers.insert(name.toLower(), value);
    reply->deleteLater();
    return result;
}

HttpResult BackendHttp::auth(const QByteArray& method, const QString& pathAndQuery, const QJsonObject& body,
                             const QString& accessToken)
{
    const QByteArray key = LocalBackendProcess::publicKey().toUtf8();
    Headers headers{{"apikey", key}, {"X-Supabase-Api-Version", "2024-01-01"},
                    {"Authorization", "Bearer " + (accessToken.isEmpty() ? key : accessToken.toUtf8())}};
    return send(method, "/auth/v1" + pathAndQuery, method == "GET" ? QByteArray() : QJsonDocument(body).toJson(), headers);
}

HttpResult BackendHttp::rest(const QByteArray& method, const QString& pathAndQuery, const QString& accessToken,
                             const QByteArray& body, const QByteArray& prefer)
{
    const QByteArray key = LocalBackendProcess::publicKey().toUtf8();
    Headers headers{{"apikey", key}, {"Authorization", "Bearer " + (accessToken.isEmpty() ? key : accessToken.toUtf8())}};
    if (!prefer.isEmpty())
        headers.append({"Prefer", prefer});
    return send(method, "/rest/v1/" + pathAndQuery, body, headers);
}

HttpResult BackendHttp::rpc(const QString& name, const QString& accessToken, const QJsonObject& args)
{
    return rest("POST", "rpc/" + name, accessToken, QJsonDocument(args).toJson());
}

QString BackendHttp::uniqueEmail(const QString& prefix)
{
    return prefix + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral("@example.org");
}

TestAccount BackendHttp::signUp(const QString& prefix)
{
    TestAccount account{uniqueEmail(prefix), QStringLiteral("secret-1"), {}, {}, {}};
    auth("POST", QStringLiteral("/signup"), {{"email", account.email}, {"password", account.password}});
    const HttpResult session = auth("POST", QStringLiteral("/verify"),
                                    {{"type", "signup"}, {"email", account.email}, {"token", m_backend.latestCode(account.email)}});
    account.userId = session.object().value("user").toObject().value("id").toString();
    account.accessToken = session.object().value("access_token").toString();
    account.refreshToken = session.object().value("refresh_token").toString();
    return account;
}

} // namespace korvane::test
