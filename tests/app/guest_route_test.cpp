/*
 * Opens a project's guest-access page through the app's router and follows it from the backend
 * call to the tile on screen and back to the project. The database holds sample data, while
 * account actions and remote calls are fakes put into the scope before the app is built from it.
 * The fake backend answers a single procedure with one link and records the calls, so the test can
 * check both what the page shows and which project it asked about.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/guest_access/presentation/guest_link_tile.h"
#include "features/guest_access/presentation/guest_links_screen.h"
#include "features/members/application/members_providers.h"
#include "features/members/fake_remote_calls.h"
#include "features/navigation/application/app_router.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class GuestRouteTest : public test::DatabaseFixture
{
};

// The guest-access page as the app builds it, over a backend that lists one link.
TEST_F(GuestRouteTest, TheProjectsGuestPageListsItsLinksAndLeadsBack)
{
    ProviderScope scope;
    scope.overrideWithValue(databaseProvider, &db());
    auto actions = std::make_shared<test::FakeAccountActions>();
    scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
    auto remote = std::make_shared<test::FakeRemoteCalls>();
    // The reply copies the requested project id into the link, so the link belongs to whichever
    // project the page asked for. Other procedures get a null value.
    remote->onRpc = [](const QString& name, const QJsonObject& parameters) -> QJsonValue {
        if (name != QLatin1String("list_project_guest_links"))
            return QJsonValue();
        return QJsonArray{QJsonObject{{"id", "g1"}, {"label", "Для заказчика"}, {"is_active", true},
                                      {"project_id", parameters.value("p_project_id")}}};
    };
    // The scope gets the base interface, while the test keeps its own pointer to the fake to read
    // the recorded calls later.
    scope.overrideWithValue(remoteCallsProvider, std::static_pointer_cast<RemoteCalls>(remote));
    const ShellSampleData data = insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    FixedAuthGateway auth;
    KorvaneAppOptions options;
    options.runSideJobs = false;
    KorvaneApp app(scope, auth, nullptr, options);
    auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
    app.window().resize(1280, 800);
    app.window().show();

    app.router().push(QStringLiteral("/today"));
    app.router().push(QStringLiteral("/projects/") + data.homeProjectId + QStringLiteral("/guest"));
    // The page is built and its link list delivered through the event loop, so the events are
    // drained before the screen is looked up.
    test::drainEvents();
    auto* screen = app.window().findChild<GuestLinksScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->projectName(), QStringLiteral("Дом"));
    ASSERT_EQ(screen->tiles().size(), 1);
    EXPECT_EQ(screen->tiles().first()->link().displayName(), QStringLiteral("Для заказчика"));
    ASSERT_FALSE(remote->rpcs.isEmpty());
    // The fake would answer for another project just as well, so the tile alone does not prove
    // that the id in the route reached the call. This does.
    EXPECT_EQ(remote->rpcs.first().second.value("p_project_id").toString(), data.homeProjectId);

    screen->findChild<QAbstractButton*>(QStringLiteral("backButton"))->click();
    test::drainEvents();
    EXPECT_EQ(app.router().location(), QStringLiteral("/projects/") + data.homeProjectId);
    EXPECT_FALSE(app.router().canPop()); // the page replaced the location, it did not push
}

} // namespace
} // namespace korvane
