#include "database/sync/sync_client.h"
#include "database/sync/sync_connector.h"
#include "support/database_fixture.h"
#include "support/fake_http_server.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class FixedCredentialsConnector : public SyncConnector
{
public:
    explicit FixedCredentialsConnector(QUrl endpoint)
        : m_endpoint(std::move(endpoint))
    {
    }

    QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() override
    {
        SyncCredentials credentials;
        credentials.endpoint = m_endpoint;
        credentials.token = QStringLiteral("token");
        credentials.userId = QStringLiteral("user-1");
        co_return credentials;
    }
    QCoro::Task<> uploadData(SyncDatabase&, std::stop_token) override { co_return; }

private:
    QUrl m_endpoint;
};

// Runs the event loop without pauses between turns, as the app does: the race below
// depends on this thread reacting at once.
bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return done();
}

class SyncClientStreamDropTest : public test::DatabaseFixture
{
};

// The stream's first connection closes before any answer (the client opens it again
// at once) and a write checkpoint is asked for in that same moment. The request must
// still be answered: it once queued behind the reopening stream, which never ends,
// and the upload stayed running with downloads held back until the request timed out.
// The window is a race inside the network stack, so several rounds are tried.
TEST_F(SyncClientStreamDropTest, AWriteCheckpointAskedForWhileTheStreamReopensIsAnswered)
{
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        SyncClient client(sync());
        int streams = 0;
        test::FakeHttpServer server([&](const test::RecordedRequest& request) -> std::optional<test::FakeResponse> {
            if (request.path().endsWith(QLatin1String("/write-checkpoint2.json")))
                return test::FakeResponse::json(200, R"({"data":{"write_checkpoint":"7"}})");
            if (request.path().endsWith(QLatin1String("/sync/stream")) && ++streams == 1) {
                // Our writes went up just now; their write checkpoint is asked for next.
                client.storage().markLocalWritesPending();
                client.triggerUpload();
                return test::FakeHttpServer::closeConnection();
            }
            return std::nullopt; // a live stream: held open
        });
        FixedCredentialsConnector connector(server.baseUrl());
        client.connect(connector);

        EXPECT_TRUE(spinUntil([&] { return !client.storage().localTargetPending(); }, 20000))
            << "write checkpoint requests seen: " << server.countRequests(QStringLiteral("/write-checkpoint2.json"))
            << ", streams: " << streams;
        EXPECT_FALSE(client.status().uploading);
        client.disconnect();
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace korvane
