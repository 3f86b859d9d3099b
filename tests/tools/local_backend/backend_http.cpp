/*
 * Gives the tests blocking HTTP calls to the local backend in two ways. The usual one goes through
 * send(), which runs a local event loop around a Qt network request; auth(), rest() and rpc() add
 * paths and headers on top of it, and signUp() chains two auth() calls with the mailed code. The
 * other, raw(), writes bytes such as those from rawRequest() straight to a socket and parses the
 * answer itself, for requests that Qt would not send in that form. Both report a missing answer as
 * status 0 instead of raising an error.
 */
#include "backend_http.h"

#include "support/local_backend_process.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

namespace korvane::test {

HttpResult BackendHttp::send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body,
                             const Headers& headers)
{
    QNetworkRequest request(QUrl(m_backend.baseUrl() + pathAndQuery));
    // Redirects are handed back as they are, so that a test can check a 303 and its Location.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    // The JSON type is only a default; a caller's own Content-Type, such as the one for images,
    // wins.
    if (!request.hasRawHeader("Content-Type"))
        request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = m_manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A second way out of the loop, one second after the transfer timeout: 16000 ms with the
    // default of 15000.
    QTimer::singleShot(m_timeoutMs + 1000, &loop, &QEventLoop::quit);
    loop.exec();
    HttpResult result;
    // A connection-level failure (errors below 100) means no complete answer arrived.
    const bool connectionFailed = reply->error() > QNetworkReply::NoError && reply->error() < 100;
    // Qt reports HTTP errors with codes above 100, so a 404 (error 203) keeps its status, while a
    // refused connection (error 1) becomes 0.
    result.status = connectionFailed ? 0 : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // Lower-casing lets callers look names up in one spelling; of names that then coincide, the
    // last value stays.
    for (const auto& [name, value] : reply->rawHeaderPairs())
        result.headers.insert(name.toLower(), value);
    reply->deleteLater();
    return result;
}

HttpResult BackendHttp::auth(const QByteArray& method, const QString& pathAndQuery, const QJsonObject& body,
                             const QString& accessToken)
{
    // Signed-out calls send the public key as bearer too, in place of an access token.
    // `pathAndQuery` must bring its leading slash here, unlike in rest().
    const QByteArray key = LocalBackendProcess::publicKey().toUtf8();
    Headers headers{{"apikey", key}, {"X-Supabase-Api-Version", "2024-01-01"},
                    {"Authorization", "Bearer " + (accessToken.isEmpty() ? key : accessToken.toUtf8())}};
    // A GET goes out without a body, even if the caller passed one.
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
    // Arguments travel as one JSON object, which is empty when none are given.
    return rest("POST", "rpc/" + name, accessToken, QJsonDocument(args).toJson());
}

namespace {

// The answer read so far, once its head and all of its Content-Length have come.
bool isWholeAnswer(const QByteArray& answer)
{
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    // An answer without Content-Length counts as whole once its head has ended.
    qint64 length = 0;
    for (const QByteArray& line : answer.left(headEnd).split('\n')) {
        // The header name and its colon take 15 characters; trimming removes the blank and the
        // "\r" that splitting at "\n" leaves behind.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // The 4 is the blank line that ends the head: with headEnd at 100 and a length of 12, the
    // answer is whole from 116 bytes on.
    return answer.size() >= headEnd + 4 + length;
}

HttpResult parsedAnswer(const QByteArray& answer)
{
    HttpResult result;
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    // Anything without a complete HTTP/1.1 head yields the default result, whose status is 0.
    if (!answer.startsWith("HTTP/1.1 ") || headEnd < 0)
        return result;
    const QList<QByteArray> lines = answer.left(headEnd).split('\n');
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 404 Not Found" gives 404.
    result.status = lines.first().mid(9, 3).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            result.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // Takes all that follows the head, so a body cut short by a closed connection shows up as it
    // came.
    result.body = answer.mid(headEnd + 4);
    return result;
}

} // namespace

HttpResult BackendHttp::raw(const QByteArray& bytes, const QString& from)
{
    QTcpSocket socket;
    // Binding before connecting sets the source address, so that a test can appear as another
    // loopback client.
    if (!from.isEmpty() && !socket.bind(QHostAddress(from)))
        return {};
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_backend.port());
    if (!socket.waitForConnected(m_timeoutMs))
        return {};
    socket.write(bytes);
    QByteArray answer;
    QElapsedTimer timer;
    timer.start();
    // The short waits make the loop look again at its three ends: a whole answer, a closed
    // connection or the timeout. They also send the queued bytes, as no event loop runs here.
    while (!isWholeAnswer(answer) && socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < m_timeoutMs) {
        socket.waitForReadyRead(50);
        answer += socket.readAll();
    }
    // Picks up what arrived together with the close, after the last read in the loop.
    answer += socket.readAll();
    return parsedAnswer(answer);
}

QByteArray BackendHttp::rawRequest(const QByteArray& method, const QString& pathAndQuery, const QString& accessToken,
                                   const Headers& headers, const QByteArray& body)
{
    const QByteArray key = LocalBackendProcess::publicKey().toUtf8();
    QByteArray request = method + ' ' + pathAndQuery.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key
        + "\r\nAuthorization: Bearer " + (accessToken.isEmpty() ? key : accessToken.toUtf8())
        + "\r\nContent-Type: application/json\r\n";
    // A caller that sets its own length or transfer encoding keeps it unchanged, even if it
    // doesn't fit the body; otherwise the real body size is added.
    bool framed = false;
    for (const auto& [name, value] : headers) {
        request += name + ": " + value + "\r\n";
        framed = framed || name.toLower() == "content-length" || name.toLower() == "transfer-encoding";
    }
    if (!framed)
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return request + "\r\n" + body;
}

QString BackendHttp::uniqueEmail(const QString& prefix)
{
    // Id128 is the plain form of 32 hex digits, of which 12 are kept: "ann" becomes "ann.", 12
    // digits and the domain.
    return prefix + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral("@example.org");
}

TestAccount BackendHttp::signUp(const QString& prefix)
{
    TestAccount account{uniqueEmail(prefix), QStringLiteral("secret-1"), {}, {}, {}};
    // The sign-up must come first, as it causes the mail from which latestCode() reads below. No
    // status is checked here: if a step fails, the id and tokens stay empty and the calling test
    // fails later.
    auth("POST", QStringLiteral("/signup"), {{"email", account.email}, {"password", account.password}});
    const HttpResult session = auth("POST", QStringLiteral("/verify"),
                                    {{"type", "signup"}, {"email", account.email}, {"token", m_backend.latestCode(account.email)}});
    account.userId = session.object().value("user").toObject().value("id").toString();
    account.accessToken = session.object().value("access_token").toString();
    account.refreshToken = session.object().value("refresh_token").toString();
    return account;
}

} // namespace korvane::test
