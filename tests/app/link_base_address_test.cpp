/*
 * Builds the whole app with a custom web address in its options, then reads the invite link base
 * back from the same provider scope. The app has to be constructed before the read, since the test
 * itself never overrides that provider.
 */
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/invites/application/invite_providers.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class LinkBaseAddressTest : public test::DatabaseFixture
{
};

// A window started on another web address hands out invite and guest links on it too.
TEST_F(LinkBaseAddressTest, LinksUseTheAppsWebAddress)
{
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &db());
    // The cast gives the override the interface's pointer type rather than the fake's own.
    scope.overrideWithValue(accountActionsProvider,
                            std::static_pointer_cast<AccountActions>(std::make_shared<test::FakeAccountActions>()));
    FixedAuthGateway auth;
    KorvaneAppOptions options;
    // Side jobs stay off, as only the address matters here.
    options.runSideJobs = false;
    options.webAppBaseUrl = QStringLiteral("https://tasks.example.org");
    KorvaneApp app(scope, auth, nullptr, options);
    EXPECT_EQ(scope.read(inviteLinkBaseUrlProvider), QStringLiteral("https://tasks.example.org"));
}

} // namespace
} // namespace korvane
