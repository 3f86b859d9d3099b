#include "backend_test.h"
#include "sync_stream_reader.h"

#include "local_backend/descriptor_budget.h"

#include <QElapsedTimer>
#include <QTest>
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

TEST_F(ConnectionLimitsTest, HalfSentRequestsAreCutAtTheirDeadline)
{
    struct Case
    {
        const char* name;
        QByteArray sent;
        bool headFinished;
    };
    const QList<Case> cases{
        {"nothing sent", {}, false},
        {"headers never finished", "GET /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\n", false},
        {"body never finished", "POST /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n{\"id\":", true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < kMaxConnections; ++i) {
            held.push_back(connectRaw());
            held.back()->write(testCase.sent);
            held.back()->flush();
        }
        const QByteArray answer = rawRequest("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // At the cap a connection still waiting for its head gives way. (Whether the
        // server saw a whole head before the newcomer came is a race here; the streams
        // test below shows that requests under way keep their connections.)
        if (!testCase.headFinished) {
            EXPECT_FALSE(answer.startsWith("HTTP/1.1 503")) << answer.toStdString();
        }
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

// Time-outs far longer than the test: only giving way at the cap frees room.
class ConnectionCapTest : public ConnectionLimitsTest
{
protected:
    static constexpr int kStreamsPerUser = 3;

    static void SetUpTestSuite()
    {
        s_backend = std::make_unique<LocalBackendProcess>(QStringList{
            u"--header-timeout-ms"_s, u"60000"_s, u"--body-timeout-ms"_s, u"60000"_s, u"--max-connections"_s,
            QString::number(kMaxConnections), u"--streams-per-user"_s, QString::number(kStreamsPerUser)});
    }

    std::unique_ptr<SyncStreamReader> openStream(const TestAccount& account)
    {
        const QJsonObject body{{"buckets", QJsonArray{}}, {"raw_data", true}, {"client_id", "cap"}};
        auto stream = std::make_unique<SyncStreamReader>(backend(), account.accessToken, body);
        EXPECT_TRUE(stream->waitForCompletions(1)) << stream->errorBody().toStdString();
        return stream;
    }
};

// Whether a held connection waits for the rest of its head or for its body, the
// oldest gives way to a newcomer.
TEST_F(ConnectionCapTest, AClientReopeningHeldConnectionsLocksNoOneOut)
{
    struct Case
    {
        const char* name;
        QByteArray held;
    };
    const QList<Case> cases{
        {"half-sent heads", "GET /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\n"},
        {"dribbled bodies", "POST /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 1000\r\n\r\n{\"id\":"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::unique_ptr<QTcpSocket>> held;
        const auto holdOne = [&] {
            held.push_back(connectRaw());
            held.back()->write(testCase.held);
            held.back()->flush();
        };
        for (int i = 0; i < kMaxConnections; ++i)
            holdOne();
        // The attacker keeps opening more, as fast as it likes; others still get in.
        for (int round = 0; round < 3 * kMaxConnections; ++round) {
            SCOPED_TRACE(round);
            holdOne();
            const QByteArray answer = rawRequest("GET /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
            ASSERT_TRUE(answer.startsWith("HTTP/1.1 404")) << answer.toStdString();
        }
        // It was always the oldest held connection that gave way: what is still open is
        // the newest few. (A newcomer may arrive before the server has seen the last
        // request's connection close, so one more may have gone.)
        const size_t mostOpen = kMaxConnections - 1;
        bool seenOpen = false;
        for (size_t i = 0; i < held.size(); ++i) {
            const bool closed = closedWithin(*held.at(i), i + mostOpen < held.size() ? 2000 : 100);
            if (i + mostOpen < held.size())
                EXPECT_TRUE(closed) << i;
            EXPECT_FALSE(seenOpen && closed) << i << " closed while an older one stays open";
            seenOpen = seenOpen || !closed;
        }
        EXPECT_TRUE(seenOpen) << "the newest held connection is still open";
    }
}

// More streams than request slots stay open together, and requests still get in.
TEST_F(ConnectionCapTest, SyncStreamsTakeNoRequestSlot)
{
    const TestAccount first = http.signUp(u"cap-streams-a"_s);
    const TestAccount second = http.signUp(u"cap-streams-b"_s);
    std::vector<std::unique_ptr<SyncStreamReader>> streams;
    for (const TestAccount* account : {&first, &second}) {
        for (int i = 0; i < kStreamsPerUser; ++i)
            streams.push_back(openStream(*account));
    }
    ASSERT_GT(int(streams.size()), kMaxConnections);
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < kMaxConnections; ++i) {
        held.push_back(connectRaw());
        held.back()->write("GET /rest/v1/tasks HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        held.back()->flush();
    }
    const QByteArray answer = rawRequest("GET /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 404")) << answer.toStdString();
    for (const auto& stream : streams)
        EXPECT_FALSE(stream->ended()) << "no stream is cut for requests";
}

// One user holding streams open hurts only themselves: their next stream closes
// their oldest, and nobody else's.
TEST_F(ConnectionCapTest, AUsersNextStreamClosesTheirOldest)
{
    const TestAccount greedy = http.signUp(u"cap-greedy"_s);
    const TestAccount other = http.signUp(u"cap-other"_s);
    const std::unique_ptr<SyncStreamReader> others = openStream(other);
    std::vector<std::unique_ptr<SyncStreamReader>> streams;
    for (int i = 0; i < kStreamsPerUser; ++i)
        streams.push_back(openStream(greedy));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        streams.push_back(openStream(greedy));
        ASSERT_TRUE(streams.at(round)->waitForEnd()) << "the oldest stream gives way";
        for (size_t i = round + 1; i < streams.size(); ++i)
            EXPECT_FALSE(streams.at(i)->ended()) << i;
    }
    EXPECT_FALSE(others->ended()) << "another user's stream stays";
}

TEST(DescriptorBudgetTest, TheCapStaysBelowTheOpenFileLimit)
{
    struct Case
    {
        int requested;
        long long openFileLimit;
        int cap;
    };
    const QList<Case> cases{
        {256, -1, 256},
        {256, 4096, 256},
        {256, 256, 256 - int(DescriptorBudget::kReserved)},
        {256, 64, 64 - int(DescriptorBudget::kReserved)},
        {256, 10, 1},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(DescriptorBudget::connectionCap(testCase.requested, testCase.openFileLimit), testCase.cap)
            << testCase.requested << " under " << testCase.openFileLimit;
    }
}

TEST(DescriptorBudgetTest, RequestsAndStreamsShareWhatTheLimitAllows)
{
    struct Case
    {
        long long openFileLimit;
        DescriptorBudget::Caps caps;
    };
    const QList<Case> cases{
        {-1, {256, 256}},
        {4096, {256, 256}},
        {256 + 32, {128, 128}},
        {100 + 32, {50, 50}},
        {33, {1, 1}},
    };
    for (const Case& testCase : cases) {
        const DescriptorBudget::Caps caps = DescriptorBudget::caps(256, 256, testCase.openFileLimit);
        EXPECT_EQ(caps.connections, testCase.caps.connections) << testCase.openFileLimit;
        EXPECT_EQ(caps.streams, testCase.caps.streams) << testCase.openFileLimit;
    }
    EXPECT_EQ(DescriptorBudget::caps(300, 100, 232).connections, 150) << "in proportion to what was asked";
    EXPECT_EQ(DescriptorBudget::caps(300, 100, 232).streams, 50);
}

} // namespace
} // namespace korvane::test
