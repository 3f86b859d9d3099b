#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace korvane::test {

struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // path and query exactly as sent
    QHash<QByteArray, QByteArray> headers; // lower-case names
    QByteArray body;

    QString path() const;
    QByteArray rawQuery() const;
    // The decoded value of one query parameter.
    QString queryValue(const QString& name) const;
    QByteArray header(const char* name) const { return headers.value(QByteArray(name).toLower()); }
};

struct FakeResponse
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static FakeResponse json(int status, const QByteArray& body) { return {status, body, {}}; }
};

// A small HTTP/1.1 server on a free loopback port for client tests. Each request
// goes to the handler; a handler answering none leaves the request hanging, and
// dropConnection() answers by closing the socket.
class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<std::optional<FakeResponse>(const RecordedRequest&)>;

    explicit FakeHttpServer(Handler handler = {}, QObject* parent = nullptr);
    ~FakeHttpServer() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    QUrl baseUrl() const;
    const QList<RecordedRequest>& requests() const { return m_requests; }
    int countRequests(const QString& path) const;

    // A handler answer that makes the server close the connection unanswered.
    static FakeResponse dropConnection() { return {-1, {}, {}}; }
    // Like dropConnection(), but an orderly close (FIN) rather than a reset.
    static FakeResponse closeConnection() { return {kCloseStatus, {}, {}}; }

private:
    static constexpr int kCloseStatus = -2;

    void onConnection();
    void onReadable(QTcpSocket* socket);

    QTcpServer* m_server;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace korvane::test
