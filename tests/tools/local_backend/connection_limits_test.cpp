#include "backend_test.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

#include <memory>
#include <vector>

namespace korvane::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kTimeoutMs = 300;
constexpr int kMaxConnections = 4;

// Short time-outs and few connections, so that a held connection shows at once.
class ConnectionLimitsTest : public BackendTest
{
protected:
    static void SetUpTestSuite()
    {
        s_backend = std::make_unique<LocalBackendProcess>(QStringList{
            u"--header-timeout-ms"_s, QString::number(kTimeoutMs), u"--body-timeout-ms"_s, QString::number(kTimeoutMs),
            u"--max-connections"_s, QString::number(kMaxConnections)});
    }

    std::unique_ptr<QTcpSocket> connectRaw()
    {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(u"127.0.0.1"_s, backend().port());
        EXPECT_TRUE(socket->waitForConnected(2000));
        return socket;
    }

    // The whole answer to a raw request (the server closes after it here).
    QByteArray rawRequest(const QByteArray& request)
    {
        auto socket = connectRaw();
        socket->write(request);
        QByteArray answer;
        QElapsedTimer timer;
        timer.start();
        while (!answer.contains("\r\n\r\n") && timer.elapsed() < 3000) {
            socket->waitForReadyRead(100);
            answer += socket->readAll();
        }
        return answer;
    }

    // True when the server closes the connection within the time.
    static bool closedWithin(QTcpSocket& socket, int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            if (socket.state() == QAbstractSocket::UnconnectedState)
                return true;
            socket.waitForReadyRead(20);
            socket.readAll();
        }
        return socket.state() == QAbstractSocket::UnconnectedState;
    }

    bool serverAnswers()
    {
        const HttpResult result = http.rest("GET", u"tasks?select=id"_s, {});
        EXPECT_EQ(result.status, 200) << result.body.toStdString();
        return result.status == 200;
    }
};

TEST_F(ConnectionLimitsTest, HalfSentRequestsAreCutAndCannotLockEveryoneOut)
{
    struct Case
    {
        const char* name;
        QByteArray sent;
    };
    const QList<Case> cases{
        {"nothing sent", {}},
        {"headers never finished", "GET /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
        {"body never finished", "POST /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{\"id\":"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < kMaxConnections; ++i) {
            held.push_back(connectRaw());
            held.back()->write(testCase.sent);
            held.back()->flush();
        }
        const QByteArray refused = rawRequest("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_TRUE(refused.startsWith("HTTP/1.1 503")) << "over the limit: " << refused.toStdString();
        for (auto& socket : held)
            EXPECT_TRUE(closedWithin(*socket, 10 * kTimeoutMs)) << "a held connection is cut";
        EXPECT_TRUE(serverAnswers()) << "the server serves again";
    }
}

TEST_F(ConnectionLimitsTest, ATrickledRequestIsCutAtItsDeadline)
{
    auto socket = connectRaw();
    const QByteArray request = "GET /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: 0123456789012345678901234567890123456789\r\n";
    QElapsedTimer timer;
    timer.start();
    // One byte at a time keeps the connection busy but never finishes the headers.
    for (qsizetype i = 0; i < request.size() && socket->state() == QAbstractSocket::ConnectedState; ++i) {
        socket->write(request.mid(i, 1));
        socket->flush();
        socket->waitForReadyRead(30);
    }
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    EXPECT_LT(timer.elapsed(), 10 * kTimeoutMs);
}

TEST_F(ConnectionLimitsTest, RequestsMustNameThisMachine)
{
    struct Case
    {
        QByteArray host;
        QByteArray status;
    };
    const QList<Case> cases{
        {"evil.example", "421"},
        {"evil.example:" + QByteArray::number(backend().port()), "421"},
        {"127.0.0.1.evil.example", "421"},
        {"", "421"},
        {"127.0.0.1:" + QByteArray::number(backend().port()), "404"},
        {"localhost:" + QByteArray::number(backend().port()), "404"},
    };
    for (const Case& testCase : cases) {
        const QByteArray answer = rawRequest("GET /nowhere HTTP/1.1\r\nHost: " + testCase.host + "\r\n\r\n");
        EXPECT_TRUE(answer.startsWith(QByteArray("HTTP/1.1 " + testCase.status))) << testCase.host.toStdString() << ": " << answer.toStdString();
    }
}

} // namespace
} // namespace korvane::test
