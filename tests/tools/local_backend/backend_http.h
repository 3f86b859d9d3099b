#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QString>
#include <QStringList>

namespace korvane::test {

class LocalBackendProcess;

struct HttpResult
{
    int status = 0; // 0 when the connection failed
    QByteArray body;
    QHash<QByteArray, QByteArray> headers; // lower-case names

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

inline QByteArray jsonBytes(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline QByteArray jsonBytes(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

struct TestAccount
{
    QString email;
    QString password;
    QString userId;
    QString accessToken;
    QString refreshToken;
};

// Blocking requests against a LocalBackendProcess, for tests only.
class BackendHttp
{
public:
    explicit BackendHttp(LocalBackendProcess& backend) : m_backend(backend) { }

    using Headers = QList<QPair<QByteArray, QByteArray>>;
    HttpResult send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                    const Headers& headers = {});
    // With the public key and the API version header.
    HttpResult auth(const QByteArray& method, const QString& pathAndQuery, const QJsonObject& body = {},
                    const QString& accessToken = {});
    HttpResult rest(const QByteArray& method, const QString& pathAndQuery, const QString& accessToken,
                    const QByteArray& body = {}, const QByteArray& prefer = {});
    HttpResult rpc(const QString& name, const QString& accessToken, const QJsonObject& args = {});

    // Sends `bytes` as they are over a new connection, from `from` (any loopback
    // address) when given, and reads until the answer is whole or the server
    // closes; the status is 0 when no answer came.
    HttpResult raw(const QByteArray& bytes, const QString& from = {});
    // The bytes of a request with the public key and `accessToken` (signed out: the key).
    static QByteArray rawRequest(const QByteArray& method, const QString& pathAndQuery, const QString& accessToken,
                                 const Headers& headers = {}, const QByteArray& body = {});

    // Requests that get no answer within this time fail with status 0.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    static QString uniqueEmail(const QString& prefix);
    // Signs up, confirms with the mailed code and returns the signed-in account.
    TestAccount signUp(const QString& prefix);

private:
    LocalBackendProcess& m_backend;
    QNetworkAccessManager m_manager;
    int m_timeoutMs = 15000;
};

} // namespace korvane::test
