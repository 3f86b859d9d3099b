/*
 * Checks when a guard may turn a remembered e-mail and password back into a session, and when it
 * must leave the user signed out. Each test arranges the remembered pair and the fake server's
 * answers through the base fixture, triggers the guard, and waits in settle() before judging the
 * outcome. The verdict rests on the number of password requests the server logged and on whether
 * the client holds a session. Sign-ins a test makes itself are in that log too, so expected totals
 * include them.
 */
#include "auth_state_fixture.h"

#include "shared/backend/auth_event_stream.h"

#include <QCoreApplication>
#include <QTest>

namespace korvane::test {
namespace {

class AuthSessionGuardTest : public AuthStateFixture
{
protected:
    // The base constructor has already created client by the time this initializer runs, and the
    // guard is destroyed before the base members it was given.
    AuthSessionGuard guard{credentials, client->auth()};

    void settle() { settle(guard); }

    static void settle(const AuthSessionGuard& running)
    {
        drainEvents(); // delivers the auth events that start an attempt
        // Gives up after 300 rounds of 10 ms, about 3 seconds, and returns even if an attempt is
        // still running, so a stuck restore surfaces in the caller's checks.
        for (int i = 0; i < 300 && running.isRestoring(); ++i)
            QTest::qWait(10);
        drainEvents();
    }
};

TEST_F(AuthSessionGuardTest, StartSignsInOnlyWhenNeededAndAllowed)
{
    struct Case
    {
        const char* name;
        bool storedSession;
        bool remembered;
        // std::nullopt means no row at all, which is tested apart from a stored "0".
        std::optional<QString> flag;
        int signIns;
    };
    const Case cases[] = {
        {"nothing remembered", false, false, std::nullopt, 0},
        {"remembered, no flag row", false, true, std::nullopt, 1},
        {"remembered, flag 0", false, true, QStringLiteral("0"), 1},
        {"remembered, signed out by choice", false, true, QStringLiteral("1"), 0},
        {"valid stored session", true, true, QStringLiteral("0"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so leftovers go first: "remembered, no flag row" ends signed
        // in, and the row after it must start without a session.
        await(credentials.clear());
        device.removeValue(AuthCredentialsStore::kIntentionalSignOutKey);
        if (c.storedSession)
            signInNow();
        else if (client->auth().currentSession())
            await(client->auth().signOut(SignOutScope::Local));
        if (c.remembered)
            remember(QStringLiteral("anna@example.com"), serverPassword);
        if (c.flag)
            device.writeValue(AuthCredentialsStore::kIntentionalSignOutKey, *c.flag);
        // Taken after signInNow() because the server's log is never reset: in the last row the
        // test's own sign-in is already in before, which leaves a difference of 0.
        const int before = passwordSignIns();

        AuthSessionGuard fresh(credentials, client->auth());
        fresh.start();
        fresh.start(); // harmless
        settle(fresh);
        EXPECT_EQ(passwordSignIns() - before, c.signIns);
        EXPECT_EQ(client->auth().currentSession().has_value(), c.storedSession || c.signIns == 1);
        fresh.dispose();
    }
}

TEST_F(AuthSessionGuardTest, OverlappingTriggersMakeOneSignIn)
{
    remember(QStringLiteral("anna@example.com"), serverPassword);
    // All three triggers come before settle() gets to wait, so they compete for the same lost
    // session.
    guard.start();
    guard.restoreIfNeeded();
    guard.restoreIfNeeded();
    settle();

    EXPECT_EQ(passwordSignIns(), 1);
    EXPECT_TRUE(client->auth().currentSession());
}

TEST_F(AuthSessionGuardTest, TokenRefreshDoesNotStartAnAttemptButALostSessionDoes)
{
    remember(QStringLiteral("anna@example.com"), serverPassword);
    signInNow();
    guard.start();
    await(client->auth().refreshSession());
    settle();
    EXPECT_EQ(passwordSignIns(), 1); // only ours

    // The session's own age ended it: restored silently.
    refreshAnswer = FakeResponse::json(400, R"({"code":"session_expired","message":"Session expired"})");
    // Only refreshes are refused now; answer() handles the password grant in a separate branch, so
    // the guard can still sign in and raise the total from 1 to 2.
    EXPECT_THROW(await(client->auth().refreshSession()), BackendError);
    settle();
    EXPECT_EQ(passwordSignIns(), 2);
    EXPECT_TRUE(client->auth().currentSession());
}

TEST_F(AuthSessionGuardTest, ASessionTheServerRevokedIsNotRestored)
{
    remember(QStringLiteral("anna@example.com"), serverPassword);
    signInNow();
    guard.start();
    settle();
    // The status matches the expired session in the test above, but the code differs, and the
    // outcome is the opposite: the flag becomes "1", the value that blocks a sign-in in the table
    // test.
    refreshAnswer = FakeResponse::json(400, R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token"})");
    EXPECT_THROW(await(client->auth().refreshSession()), BackendError);
    settle();
    EXPECT_EQ(passwordSignIns(), 1);
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_EQ(setting(AuthCredentialsStore::kIntentionalSignOutKey), QStringLiteral("1"));
    guard.restoreIfNeeded(); // a later trigger (the app comes back) does not either
    settle();
    EXPECT_EQ(passwordSignIns(), 1);
}

TEST_F(AuthSessionGuardTest, ARefusedRememberedPasswordIsForgottenNotRetried)
{
    // Differs from serverPassword, so the server answers 400 invalid_credentials; the refused
    // request still counts as the one sign-in.
    remember(QStringLiteral("anna@example.com"), QStringLiteral("old password"));
    guard.start();
    settle();
    EXPECT_EQ(passwordSignIns(), 1);
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_FALSE(secrets.entries().contains(AuthCredentialsStore::kPasswordEntry));

    guard.restoreIfNeeded();
    settle();
    EXPECT_EQ(passwordSignIns(), 1);
}

TEST_F(AuthSessionGuardTest, NoAnswerKeepsTheRememberedPairForTheNextTrigger)
{
    remember(QStringLiteral("anna@example.com"), serverPassword);
    // A dropped connection says nothing about the password, so unlike a refusal it must not erase
    // the stored entry.
    server.setHandler([](const RecordedRequest&) { return std::optional(FakeHttpServer::dropConnection()); });
    guard.start();
    settle();
    EXPECT_TRUE(secrets.entries().contains(AuthCredentialsStore::kPasswordEntry));
    server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    guard.restoreIfNeeded();
    settle();
    EXPECT_TRUE(client->auth().currentSession());
}

TEST_F(AuthSessionGuardTest, SignOutFromTheProfileStaysSignedOut)
{
    remember(QStringLiteral("anna@example.com"), serverPassword);
    signInNow();
    guard.start();
    // Shares the credentials store with the running guard, so the guard can see that this sign-out
    // was deliberate; the single password request is signInNow().
    AuthController controller(repository(), credentials);
    await(controller.signOut());
    settle();
    EXPECT_EQ(controller.state(), AuthController::State::Idle);
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_EQ(passwordSignIns(), 1);
}

} // namespace
} // namespace korvane::test
