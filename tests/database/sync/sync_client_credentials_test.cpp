#include "database/sync/sync_client.h"
#include "database/sync/sync_connector.h"
#include "support/database_fixture.h"
#include "support/fake_http_server.h"

#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Credentials without an expiry, as a server may hand out; counts how often asked.
class CountingConnector : public SyncConnector
{
public:
    explicit CountingConnector(QUrl endpoint)
        : m_endpoint(std::move(endpoint))
    {
    }

    QCoro::Task<std::optional<SyncCredentials>> fetchCredentials() override
    {
        ++fetches;
        SyncCredentials credentials;
        credentials.endpoint = m_endpoint;
        credentials.token = QStringLiteral("token-1");
        credentials.userId = QStringLiteral("user-1");
        co_return credentials;
    }
    QCoro::Task<> uploadData(SyncDatabase&, std::stop_token) override { co_return; }

    int fetches = 0;

private:
    QUrl m_endpoint;
};

class SyncClientCredentialsTest : public test::DatabaseFixture
{
};

// The credentials are fetched once and then reused: every stream the client opens
// again after the server closed one still carries them whole.
TEST_F(SyncClientCredentialsTest, ReusedCredentialsStayWholeForEveryLaterRequest)
{
    SyncClientOptions options;
    options.retryDelayMs = 10;
    SyncClient client(sync(), options);
    QList<QByteArray> streamTokens;
    test::FakeHttpServer server([&](const test::RecordedRequest& request) -> std::optional<test::FakeResponse> {
        if (!request.path().endsWith(QLatin1String("/sync/stream")))
            return std::nullopt;
        streamTokens << request.headers.value("authorization");
        if (streamTokens.size() < 4)
            return test::FakeHttpServer::closeConnection();
        return std::nullopt; // a live stream: held open
    });
    CountingConnector connector(server.baseUrl());
    client.connect(connector);

    ASSERT_TRUE(QTest::qWaitFor([&] { return streamTokens.size() == 4; }, 20000)) << streamTokens.size() << " streams";
    for (const QByteArray& token : std::as_const(streamTokens))
        EXPECT_EQ(token, QByteArrayLiteral("Token token-1"));
    EXPECT_EQ(connector.fetches, 1);
    client.disconnect();
}

} // namespace
} // namespace korvane
