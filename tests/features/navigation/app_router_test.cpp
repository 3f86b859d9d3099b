/*
 * Drives AppRouter through sign-in redirects, guarded pages, history recording and external links.
 * The router reaches the rest of the app through hooks, which the fixture replaces with lambdas
 * that log into string lists, and through request objects the tests can inspect. Navigation
 * changes the location at once, while some side effects are put off to the event loop and need
 * settle before they can be checked. Changing signedIn does not move the router by itself; a
 * refresh or another navigation has to follow.
 */
#include "features/navigation/application/app_router.h"
#include "features/navigation/application/mobile_nav_history.h"
#include "features/widgets_bridge/application/widget_quick_add_request.h"
#include "features/widgets_bridge/application/widget_reschedule_request.h"
#include "support/qt_printers.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class AppRouterTest : public testing::Test
{
protected:
    AppRouterTest()
    {
        AppRouterHooks hooks;
        // Reads the member on each call, so a test can change the sign-in state after the router
        // has been built.
        hooks.isSignedIn = [this] { return signedIn; };
        // A fixed date keeps links that speak of today independent of the day the test runs.
        hooks.today = [] { return QDate(2026, 5, 4); };
        hooks.closeOverlays = [this] { events.append(QStringLiteral("close")); };
        hooks.handleWidgetAction = [this](const QUrl&) { events.append(QStringLiteral("widget")); };
        hooks.exchangeAuthCode = [this](const QString& code) { events.append(QStringLiteral("code:") + code); };
        hooks.recordRecentView = [this](const QString& location) { recent.append(location); };
        hooks.webHosts = {QStringLiteral("korvane.app")};
        router = std::make_unique<AppRouter>(hooks, history, quickAdd, reschedule);
        settle();
    }

    // Runs the work that the router has queued, such as setting the request objects after an
    // external link.
    static void settle() { QCoreApplication::processEvents(); }

    bool signedIn = false;
    QStringList events;
    QStringList recent;
    MobileNavHistory history;
    WidgetQuickAddRequest quickAdd;
    WidgetRescheduleRequest reschedule;
    // Declared last and so destroyed first, before the history and request objects handed to it.
    std::unique_ptr<AppRouter> router;
};

TEST_F(AppRouterTest, SignInLandsOnTheLocationAskedForBeforeIt)
{
    // The starting place is kept in the next parameter in percent-encoded form, where %2F stands
    // for a slash. Below, %3F and %3D protect the question mark and equals sign, so the view stays
    // part of the target.
    EXPECT_EQ(router->location(), QStringLiteral("/auth/login?next=%2Ftoday"));
    router->go(QStringLiteral("/projects/p1?view=board"));
    EXPECT_EQ(router->location(), QStringLiteral("/auth/login?next=%2Fprojects%2Fp1%3Fview%3Dboard"));
    signedIn = true;
    router->refresh();
    EXPECT_EQ(router->location(), QStringLiteral("/projects/p1?view=board"));
    EXPECT_EQ(router->match().id, RouteId::Project);
    EXPECT_EQ(router->match().param(QStringLiteral("id")), QStringLiteral("p1"));

    signedIn = false;
    router->refresh();
    // Signing out works the other way round: the page being shown becomes the place to return to.
    EXPECT_EQ(router->location(), QStringLiteral("/auth/login?next=%2Fprojects%2Fp1%3Fview%3Dboard"));
}

// A page that cannot be left yet (a task page whose typed text is refused) keeps
// go, push and pop from leaving it; a redirect after sign-out never waits on it, and
// once the page is gone its guard is too.
TEST_F(AppRouterTest, APageThatCannotBeLeftYetStays)
{
    signedIn = true;
    router->go(QStringLiteral("/inbox"));
    router->push(QStringLiteral("/task/t1"));
    auto page = std::make_unique<QObject>();
    bool mayLeave = false;
    int asked = 0;
    // The guard is tied to the page object and captures locals by reference, so it must not be
    // called after this test's variables are gone.
    router->setLeaveGuard(page.get(), [&] {
        ++asked;
        return mayLeave;
    });
    router->go(QStringLiteral("/today"));
    router->push(QStringLiteral("/upcoming"));
    EXPECT_FALSE(router->pop());
    EXPECT_EQ(router->location(), QStringLiteral("/task/t1"));
    // One question each for go, push and pop; all three were refused, and the location did not
    // move.
    EXPECT_EQ(asked, 3);
    mayLeave = true;
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->location(), QStringLiteral("/inbox"));

    router->push(QStringLiteral("/task/t1"));
    mayLeave = false;
    signedIn = false;
    // The guard still refuses here, yet the redirect goes through, since a signed-out user must
    // not remain on the page.
    router->refresh();
    EXPECT_EQ(router->location(), QStringLiteral("/auth/login?next=%2Ftask%2Ft1"));
    signedIn = true;
    // mayLeave is still false, so the following go can succeed only because the guard went away
    // with its page.
    page.reset();
    router->go(QStringLiteral("/today"));
    EXPECT_EQ(router->location(), QStringLiteral("/today"));
}

TEST_F(AppRouterTest, RecordsVisitedPlacesButNotTasksOrSignIn)
{
    signedIn = true;
    router->go(QStringLiteral("/today"));
    // Going to the same place twice tells the two records apart: the history keeps a single entry,
    // while the recent-view hook is called both times.
    router->go(QStringLiteral("/today"));
    router->go(QStringLiteral("/inbox"));
    router->push(QStringLiteral("/task/t1"));
    // An older invite code rides in the query: it is a secret, never kept.
    router->push(QStringLiteral("/join?code=SECRET42"));
    // Takes off the join page, leaving the task above the inbox.
    router->pop();
    settle();
    EXPECT_EQ(history.entries(), (QStringList{QStringLiteral("/today"), QStringLiteral("/inbox")}));
    EXPECT_EQ(recent, (QStringList{QStringLiteral("/today"), QStringLiteral("/today"), QStringLiteral("/inbox")}));
    EXPECT_TRUE(router->canPop());
    EXPECT_TRUE(router->pop());
    EXPECT_EQ(router->location(), QStringLiteral("/inbox"));
    // The earlier go calls replaced the place instead of stacking it, so nothing lies beneath the
    // inbox.
    EXPECT_FALSE(router->canPop());
    EXPECT_FALSE(router->pop());
}

TEST_F(AppRouterTest, ExternalLinksCloseOverlaysAndSetTheirRequestsAfterwards)
{
    signedIn = true;
    // A quick-add request is already pending, to show that the reschedule link clears it.
    quickAdd.request(std::nullopt);
    router->go(QStringLiteral("korvane://reschedule-overdue"));
    EXPECT_FALSE(reschedule.isPending()); // deferred until the redirect has returned
    settle();
    EXPECT_EQ(router->location(), QStringLiteral("/today"));
    EXPECT_TRUE(reschedule.isPending());
    EXPECT_FALSE(quickAdd.isPending());
    EXPECT_EQ(events, QStringList{QStringLiteral("close")});

    router->go(QStringLiteral("korvane://quick-add?due=today"));
    settle();
    EXPECT_TRUE(quickAdd.isPending());
    // The word in the link is turned into a date by the today hook.
    EXPECT_EQ(quickAdd.due(), QDate(2026, 5, 4));
    // The replacement works in this direction too, so at most one of the two requests is pending
    // after a link.
    EXPECT_FALSE(reschedule.isPending());
}

TEST_F(AppRouterTest, SignInLinkCodeIsHandedOnAndJoinKeepsItsFragment)
{
    // Still signed out: the code goes to the hook, and the link itself does not become the place
    // to return to after sign-in.
    router->go(QStringLiteral("korvane://auth/confirm?code=c-42"));
    settle();
    EXPECT_TRUE(events.contains(QStringLiteral("code:c-42")));
    EXPECT_EQ(router->location(), QStringLiteral("/auth/login?next=%2Ftoday"));

    signedIn = true;
    router->go(QStringLiteral("/join?code=AB#invite=s3cret"));
    EXPECT_EQ(router->match().id, RouteId::Join);
    // The fragment is available only from currentUrl, so the join page has to read it there.
    EXPECT_EQ(router->currentUrl().fragment(), QStringLiteral("invite=s3cret"));

    // The web address as a browser or chat hands it over keeps its secret too, and
    // the secret stays out of the location that history and recent views keep.
    router->go(QStringLiteral("https://korvane.app/join#invite=w3b-s3cret"));
    EXPECT_EQ(router->match().id, RouteId::Join);
    EXPECT_EQ(router->currentUrl().fragment(), QStringLiteral("invite=w3b-s3cret"));
    EXPECT_EQ(router->location(), QStringLiteral("/join"));
}

TEST_F(AppRouterTest, UnknownPlacesOpenToday)
{
    // Signed in first, as otherwise the login redirect would hide the fallback being tested.
    signedIn = true;
    router->go(QStringLiteral("/nowhere"));
    EXPECT_EQ(router->location(), QStringLiteral("/today"));
}

} // namespace
} // namespace korvane
