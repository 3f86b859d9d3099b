#include "shared/backend/http_transport.h"
#include "support/await_task.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace korvane {
namespace {

using namespace std::chrono_literals;

// Answers one request, on its own thread, with a body far longer than any cap and no
// declared length, written as fast as the client takes it. It counts what has left
// it, so a test can see how far the client let it get.
class FloodingServer : public QThread
{
public:
    explicit FloodingServer(qint64 bodyBytes)
        : m_bodyBytes(bodyBytes)
    {
    }
    ~FloodingServer() override
    {
        m_stop = true;
        wait();
    }

    quint16 startListening()
    {
        start();
        m_listening.acquire();
        return m_port;
    }

    std::atomic<qint64> sent{0};
    std::atomic<bool> requestRead{false};
    std::atomic<bool> done{false};

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        m_listening.release();
        if (!server.waitForNewConnection(30000)) {
            done = true;
            return;
        }
        QTcpSocket* socket = server.nextPendingConnection();
        QByteArray request;
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(30000))
            request += socket->readAll();
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
        requestRead = true;
        const QByteArray chunk(64 * 1024, ' ');
        while (!m_stop && sent < m_bodyBytes && socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(chunk);
            // A client that reads nothing holds the chunk back; the loop keeps trying.
            while (!m_stop && socket->bytesToWrite() > 0 && socket->state() == QAbstractSocket::ConnectedState)
                socket->waitForBytesWritten(100);
            if (socket->bytesToWrite() == 0)
                sent += chunk.size();
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(5000);
        done = true;
    }

private:
    qint64 m_bodyBytes;
    quint16 m_port = 0;
    QSemaphore m_listening;
    std::atomic<bool> m_stop{false};
};

// A window busy elsewhere (the UI thread blocked) must not let the network thread
// read an oversized answer whole: once the cap is reached the reading stops, and the
// server could send little more than the cap before the request was cut.
TEST(HttpTransportTest, AnAnswerPastTheCapStopsBeingReadNearTheCap)
{
    constexpr qint64 cap = 1024 * 1024;
    constexpr qint64 huge = 256LL * 1024 * 1024;
    FloodingServer server(huge);
    const quint16 port = server.startListening();

    HttpTransport transport(60s);
    transport.setMaxBodyBytes(cap);
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/manifest-windows.json").arg(port));
    QCoro::Task<HttpReply> sending = transport.send(request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestRead.load(); }, 30000));

    // The UI thread is busy: the server goes on until everything is out or the
    // client stops taking it for a while.
    QElapsedTimer busy;
    busy.start();
    qint64 lastSent = -1;
    QElapsedTimer still;
    still.start();
    while (!server.done && busy.elapsed() < 60000 && still.elapsed() < 1000) {
        if (server.sent != lastSent) {
            lastSent = server.sent;
            still.restart();
        }
        std::this_thread::sleep_for(20ms);
    }

    const HttpReply reply = test::await(std::move(sending));
    EXPECT_TRUE(reply.tooLarge);
    EXPECT_FALSE(reply.answered);
    EXPECT_TRUE(reply.body.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.done.load(); }, 30000));
    EXPECT_LT(server.sent.load(), cap + 32LL * 1024 * 1024) << "the client read far past its cap";
}

// An answer within the cap arrives whole, also when it comes in many steps.
TEST(HttpTransportTest, AnAnswerWithinTheCapArrivesWhole)
{
    constexpr qint64 size = 3 * 1024 * 1024 / 2;
    FloodingServer server(size);
    const quint16 port = server.startListening();
    HttpTransport transport(60s);
    transport.setMaxBodyBytes(2 * 1024 * 1024);
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/manifest-windows.json").arg(port));
    const HttpReply reply = test::await(transport.send(request));
    EXPECT_TRUE(reply.answered);
    EXPECT_FALSE(reply.tooLarge);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body.size(), size);
}

} // namespace
} // namespace korvane
