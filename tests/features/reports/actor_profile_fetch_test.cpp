/*
 * Fetches actor profiles from a fake HTTP server into an in-memory account database, once with the
 * account staying and once with it destroyed while the request is under way. The client, its
 * secret store and the server belong to the fixture and outlive the account, so only the database
 * disappears.
 */
#include "database/daos/profile_dao.h"
#include "database/korvane_database.h"
#include "database/query_connection.h"
#include "database/sync/sync_database.h"
#include "features/reports/application/actor_profile_fetch.h"
#include "features/sync/domain/power_sync_schema.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "shared/backend/backend_test_support.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// One account's database, which a sign-out or a switch of account takes away.
struct AccountDatabase
{
    // The order of the members matters: the connection refers to the sync database and the
    // KorvaneDatabase to the connection, so they are built in this order and destroyed in reverse.
    std::unique_ptr<SyncDatabase> sync = SyncDatabase::open(QStringLiteral(":memory:"), powerSyncSchema());
    QueryConnection connection{*sync};
    KorvaneDatabase database{connection};
};

class ActorProfileFetchTest : public testing::Test
{
protected:
    ActorProfileFetchTest()
        : server([](const test::RecordedRequest&) {
            return test::FakeResponse::json(
                200, R"([{"id":"u-1","email":"anna@example.com","display_name":"Анна","avatar_url":null}])");
        })
        , client(test::testBackendConfig(server.baseUrl(), std::chrono::milliseconds(2000)), &secrets)
    {
    }

    // Declared before the client, whose configuration takes this server's address.
    test::FakeHttpServer server;
    InMemorySecretStore secrets;
    BackendClient client;
    std::unique_ptr<AccountDatabase> account = std::make_unique<AccountDatabase>();
};

TEST_F(ActorProfileFetchTest, StoresTheProfilesTheBackendSends)
{
    test::await(fetchActorProfiles(&client, &account->database, {QStringLiteral("u-1")}));
    const auto profile = account->database.profileDao().findProfile(QStringLiteral("u-1"));
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->displayName, QStringLiteral("Анна"));
}

// The answer arrives after the account is gone: it is dropped, nothing is touched.
TEST_F(ActorProfileFetchTest, AnAnswerAfterTheAccountIsGoneIsDropped)
{
    QCoro::Task<> fetch = fetchActorProfiles(&client, &account->database, {QStringLiteral("u-1")});
    // QCoro tasks start running when called, so the fetch already holds a raw pointer to the
    // database that is destroyed here.
    account.reset();
    test::await(std::move(fetch));
    // The request did go out, so the test covers a late answer and not a fetch that never began.
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
} // namespace korvane
