/*
 * Checks the function that decides, for a location and a sign-in state, where the router should go
 * instead and which side effects the link asks for. A table covers the targets: the sign-in guard
 * with its "next" parameter, web addresses, and links of the application's own scheme. The other
 * two tests read the effects part of the same decision, which carries quick-add, reschedule and
 * widget requests as well as the sign-in code. Everything variable comes in through the context,
 * so the function is checked without a router or a real session.
 */
#include "features/navigation/domain/route_redirect.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Builds the whole environment of a decision. The date is fixed so that a link with due=today has
// a known result, and the two hosts are the ones whose https addresses count as the application's
// own.
RedirectContext contextFor(bool signedIn)
{
    RedirectContext context;
    context.signedIn = signedIn;
    context.webHosts = {QStringLiteral("korvane.app"), QStringLiteral("app.korvane.app")};
    context.today = QDate(2026, 3, 29);
    return context;
}

struct RedirectCase
{
    const char* location;
    bool signedIn;
    const char* target; // nullptr: no redirect
};

TEST(RouteRedirectTest, OrdinaryLocationsWebAddressesAndLinks)
{
    // A signed-out visit keeps its destination in "next", percent-encoded so that its own ? and =
    // stay inside the one value: /projects/p1?view=board becomes %2Fprojects%2Fp1%3Fview%3Dboard.
    // After sign-in the value is decoded and followed only if it is a usable path inside the
    // application. A value such as //evil.example starts with a slash yet names a host, so it
    // falls back to /today, as do auth and guest pages, an empty value and one without a leading
    // slash.
    const RedirectCase cases[] = {
        // Guard and "next".
        {"/today", false, "/auth/login?next=%2Ftoday"},
        {"/projects/p1?view=board", false, "/auth/login?next=%2Fprojects%2Fp1%3Fview%3Dboard"},
        {"/today", true, nullptr},
        {"/auth/login", false, nullptr},
        {"/auth/login?next=%2Fprojects%2Fp1%3Fview%3Dboard", true, "/projects/p1?view=board"},
        {"/auth/login?next=%2F%2Fevil.example", true, "/today"},
        {"/auth/login?next=%2Fauth%2Fregister", true, "/today"},
        {"/auth/login?next=%2Fguest%2Fx", true, "/today"},
        {"/auth/login?next=https%3A%2F%2Fevil.example%2Fx", true, "/today"},
        {"/auth/login?next=", true, "/today"},
        {"/auth/login?next=today", true, "/today"},
        {"/auth/register", true, "/today"},
        {"/auth/reset", true, nullptr},
        {"/guest", true, "/today"},
        // A join link keeps its invite token through sign-in; other fragments are dropped.
        {"https://korvane.app/join#invite=tok-1", false, "/auth/login?next=%2Fjoin%23invite%3Dtok-1"},
        {"/auth/login?next=%2Fjoin%23invite%3Dtok-1", true, "/join#invite=tok-1"},
        {"/projects/p1#x", false, "/auth/login?next=%2Fprojects%2Fp1"},
        {"/guest/abc", false, "/auth/login"},
        // Web application addresses.
        {"https://korvane.app/t/abc-1", true, "/task/abc-1"},
        {"https://APP.korvane.app/p/p1", false, "/auth/login?next=%2Fprojects%2Fp1"},
        {"/t/abc", true, "/task/abc"},
        {"/t", false, "/auth/login?next=%2Ft"},
        {"https://korvane.app/t/a%2F..%2Fsettings", true, "/today"},
        {"https://evil.example/t/abc", true, "/today"},
        {"http://korvane.app/t/abc", true, "/today"},
        // "korvane" links.
        {"korvane://projects", true, "/projects"},
        {"korvane://projects/p1", true, "/projects/p1"},
        {"korvane://p/p1", true, "/projects/p1"},
        {"korvane://nowhere", true, "/today"},
        {"korvane://task/t1", false, "/auth/login?next=%2Ftask%2Ft1"},
        {"korvane://task/t1%3Fx%3D1", true, "/today"},
        {"korvane://task/a%2Fb", true, "/today"},
        {"korvane://t", true, "/today"},
        {"korvane://auth/reset?email=a%2Bb%40x.ru", false, "/auth/reset?email=a%2Bb%40x.ru"},
        {"korvane://auth/reset?email=a%40x.ru", true, "/today"},
        {"korvane://auth/reset", true, "/auth/reset"},
        {"korvane://auth/confirm?code=c1", false, "/auth/login?next=%2Ftoday"},
        {"korvane://join?code=AB%20C", true, "/join?code=AB%20C"},
        {"korvane://join?code=AB", false, "/auth/login?next=%2Fjoin%3Fcode%3DAB"},
        {"korvane://quick-add?due=today", true, "/today"},
        {"korvane://quick-add", false, "/auth/login"},
        {"korvane://reschedule-overdue", true, "/today"},
        {"korvane://widget-action?taskId=t1&action=complete&token=x", false, "/auth/login"},
        {"korvane://HABITS", true, "/habits"},
        {"korvane://labels/l1", true, "/labels/l1"},
    };
    for (const RedirectCase& c : cases) {
        // The same location can appear twice with different sign-in states, so the trace names
        // both.
        SCOPED_TRACE(std::string(c.location) + (c.signedIn ? " signed in" : " signed out"));
        const RedirectDecision decision = redirectFor(QUrl(QString::fromUtf8(c.location)), contextFor(c.signedIn));
        if (c.target)
            EXPECT_EQ(decision.target.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.target));
        else
            EXPECT_FALSE(decision.target.has_value()) << decision.target->toStdString();
    }
}

TEST(RouteRedirectTest, LinksAskForTheirEffects)
{
    // Effects are read as a signed-in user, apart from the sign-in codes, which the next test
    // reads signed out.
    const auto effectsOf = [](const char* link) {
        return redirectFor(QUrl(QString::fromUtf8(link)), contextFor(true)).effects;
    };
    const RedirectEffects quickAdd = effectsOf("korvane://quick-add?due=today");
    // Quick-add sets the first flag of the reset and reschedule-overdue sets the second, so each
    // link resets its own request and leaves the other alone.
    EXPECT_EQ(quickAdd.reset, (RedirectEffects::Reset{true, false}));
    EXPECT_TRUE(quickAdd.quickAddRequest);
    // The word today is resolved against the date in the context, giving 29 March 2026. Without
    // the parameter the request still stands but carries no date.
    EXPECT_EQ(quickAdd.quickAddDue, QDate(2026, 3, 29));

    const RedirectEffects plainQuickAdd = effectsOf("korvane://quick-add");
    EXPECT_TRUE(plainQuickAdd.quickAddRequest);
    EXPECT_FALSE(plainQuickAdd.quickAddDue.has_value());

    const RedirectEffects reschedule = effectsOf("korvane://reschedule-overdue");
    EXPECT_EQ(reschedule.reset, (RedirectEffects::Reset{false, true}));
    EXPECT_TRUE(reschedule.rescheduleRequest);

    EXPECT_TRUE(effectsOf("korvane://widget-action?taskId=t1").widgetAction.has_value());
    // A web address to a task comes with a default reset, both requests untouched. An ordinary
    // location has to produce no effects whatsoever.
    EXPECT_EQ(effectsOf("https://korvane.app/t/t1").reset, RedirectEffects::Reset{});
    EXPECT_TRUE(effectsOf("/today").isEmpty());
}

TEST(RouteRedirectTest, SignInLinksPassOnlyACodeNeverTokens)
{
    // Signed out is the state in which a sign-in link matters, so the codes are read with that
    // context.
    const auto codeOf = [](const char* link) {
        return redirectFor(QUrl(QString::fromUtf8(link)), contextFor(false)).effects.authCode;
    };
    EXPECT_EQ(codeOf("korvane://auth/confirm?code=abc"), QStringLiteral("abc"));
    EXPECT_EQ(codeOf("korvane://auth/reset?code=r1&email=a%40b.c"), QStringLiteral("r1"));
    // Tokens are passed over both in the fragment and in the query. Only a parameter called code
    // on an auth link yields a value.
    EXPECT_FALSE(codeOf("korvane://auth/confirm#access_token=x&refresh_token=y&token_type=bearer"));
    EXPECT_FALSE(codeOf("korvane://auth/confirm?access_token=x&refresh_token=y"));
    // An invite code is not a sign-in code.
    EXPECT_FALSE(codeOf("korvane://join?code=abc"));
}

} // namespace
} // namespace korvane
