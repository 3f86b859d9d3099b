/*
 * Checks how the controller combines the server's answers with what is kept on the device.
 * Requests go to a scripted server, so a test can make one call fail and then look at the session,
 * the saved e-mail and password, and the intentional sign-out flag. The controller shares its
 * credential store with the fixture, which lets tests prepare and read the same data directly.
 * Sign-in, deletion and password change pass server errors to the caller, while signing out
 * everywhere records them in the state.
 */
#include "auth_state_fixture.h"

#include "shared/backend/backend_error.h"
#include "shared/util/user_facing_error.h"

namespace korvane::test {
namespace {

class AuthControllerTest : public AuthStateFixture
{
protected:
    AuthController controller{repository(), credentials};
};

TEST_F(AuthControllerTest, SignInRemembersOrForgetsAndClearsTheFlag)
{
    // Starts with the flag set, so the value 0 after the successful sign-in must have been written
    // by it.
    device.writeValue(AuthCredentialsStore::kIntentionalSignOutKey, QStringLiteral("1"));
    EXPECT_THROW(await(controller.signIn(QStringLiteral("anna@example.com"), serverPassword + QLatin1Char(' '), true)),
                 BackendError);
    // The password is sent as typed: with its trailing space it is wrong here.
    EXPECT_FALSE(client->auth().currentSession());

    // The e-mail, unlike the password, is trimmed, and the trimmed form is what gets remembered.
    await(controller.signIn(QStringLiteral("  anna@example.com "), serverPassword, true));
    EXPECT_EQ(await(credentials.read()), (SavedCredentials{QStringLiteral("anna@example.com"), serverPassword}));
    EXPECT_EQ(setting(AuthCredentialsStore::kIntentionalSignOutKey), QStringLiteral("0"));

    // Signing in without remembering also wipes what an earlier sign-in saved: the e-mail row
    // becomes an empty string and the password entry is removed.
    await(controller.signIn(QStringLiteral("anna@example.com"), serverPassword, false));
    EXPECT_EQ(await(credentials.read()), std::nullopt);
    EXPECT_EQ(setting(AuthCredentialsStore::kSavedEmailKey), QString());
    EXPECT_FALSE(secrets.entries().contains(AuthCredentialsStore::kPasswordEntry));
}

TEST_F(AuthControllerTest, RegistrationRefusesShortPasswordsBeforeSendingAnything)
{
    // Seven characters are refused on the device, with a different error type from the one server
    // failures have.
    EXPECT_THROW(await(controller.registerAccount(QStringLiteral("a@b.c"), QStringLiteral("1234567"))), UserFacingError);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AuthControllerTest, FailedDeletionKeepsTheUserSignedInAndRemembered)
{
    signInNow();
    remember(QStringLiteral("anna@example.com"), serverPassword);
    rpcAnswer = FakeResponse::json(500, R"({"code":"XX000","message":"boom"})");
    EXPECT_THROW(await(controller.deleteAccount()), BackendError);
    EXPECT_EQ(controller.state(), AuthController::State::Failed);
    EXPECT_TRUE(controller.errorText().contains(QStringLiteral("boom")));
    EXPECT_TRUE(client->auth().currentSession());
    EXPECT_TRUE(await(credentials.read()).has_value());
    // The flag is set even though the deletion failed and the session is still there.
    EXPECT_TRUE(credentials.wasIntentionalSignOut());

    rpcAnswer = FakeResponse::json(204, {});
    await(controller.deleteAccount());
    EXPECT_EQ(controller.state(), AuthController::State::Idle);
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_EQ(await(credentials.read()), std::nullopt);
    // One request for each call: the 500 answer was not retried behind the caller's back.
    EXPECT_EQ(server.countRequests(QStringLiteral("/rest/v1/rpc/delete_account")), 2);
}

TEST_F(AuthControllerTest, SignOutNeverFailsToItsCaller)
{
    signInNow();
    server.setHandler([](const RecordedRequest&) { return FakeResponse::json(500, R"({"message":"down"})"); });
    // No exception comes out of this await, although every request is answered with 500. The
    // failure shows in the state, and the local session is dropped all the same.
    await(controller.signOutEverywhere());
    EXPECT_EQ(controller.state(), AuthController::State::Failed);
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_EQ(server.requests().last().queryValue(QStringLiteral("scope")), QStringLiteral("global"));
}

TEST_F(AuthControllerTest, PasswordChangeUpdatesOnlyThePairOfThisAccount)
{
    struct Case
    {
        const char* remembered;
        const char* expectedPassword;
    };
    for (const Case c : {Case{"anna@example.com", "new password"}, Case{"Anna@example.com", "right password"}}) {
        SCOPED_TRACE(c.remembered);
        serverPassword = QStringLiteral("right password");
        signInNow();
        remember(QString::fromUtf8(c.remembered), QStringLiteral("right password"));
        // Only the PUT that carries the change is answered here. Everything else, such as the
        // check of the current password, still goes to the fixture's usual answers.
        server.setHandler([this](const RecordedRequest& request) -> std::optional<FakeResponse> {
            if (request.method == "PUT")
                return FakeResponse::json(200, R"({"id":"user-1","email":"anna@example.com"})");
            return answer(request);
        });
        await(controller.changePassword(QStringLiteral("right password"), QStringLiteral("new password")));
        EXPECT_EQ(await(credentials.read())->password, QString::fromUtf8(c.expectedPassword));
        // Puts the usual handler back, so the next pass signs in under the same conditions as the
        // first.
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }
}

TEST_F(AuthControllerTest, WrongCurrentPasswordChangesNothing)
{
    signInNow();
    EXPECT_THROW(await(controller.changePassword(QStringLiteral("wrong"), QStringLiteral("new password"))), BackendError);
    // The current password is checked first, so a wrong one stops the change before its PUT is
    // sent.
    for (const RecordedRequest& request : server.requests())
        EXPECT_NE(request.method, "PUT");
}

} // namespace
} // namespace korvane::test
