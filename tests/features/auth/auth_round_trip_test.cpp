/*
 * Runs the account flows end to end against a local backend: registration, confirmation, refresh,
 * sign-out, password reset and deletion. Confirmation and recovery codes are fetched from the
 * backend by e-mail address, which takes the place of a mailbox. Each test signs up under its own
 * generated addresses and creates its own clients, and several clients on one account act as
 * several devices. The steps within a test build on each other, since a code or a session exists
 * only after the call that creates it.
 */
#include "features/auth/domain/auth_wording.h"
#include "local_backend_fixture.h"
#include "shared/backend/auth_event_stream.h"
#include "shared/backend/backend_error.h"
#include "support/backend_failure.h"

#include <QCoreApplication>

namespace korvane::test {
namespace {

using AuthRoundTripTest = LocalBackendFixture;

TEST_F(AuthRoundTripTest, RegisterConfirmSignInRefreshAndSignOut)
{
    auto client = newClient();
    AuthRepository repository(*client);
    const QString email = uniqueEmail("round");
    const QString password = QStringLiteral("first password");

    await(repository.signUp(email, password));
    EXPECT_FALSE(repository.currentUser()); // waits for its code
    // The password is right, but the account cannot be used until its address is confirmed.
    EXPECT_EQ(signInErrorMessage(failureOf(repository.signIn(email, password)).text()),
              QStringLiteral("Подтвердите email."));
    const QString code = s_backend->latestCode(email);
    // The split below relies on six digits, so a code of another length stops the test here.
    ASSERT_EQ(code.size(), 6);
    // The code is passed as a person might type it, with a hyphen in the middle: 123456 becomes
    // 123-456, and it must still be accepted.
    await(repository.verifySignupCode(email, code.left(3) + QLatin1Char('-') + code.mid(3)));
    ASSERT_TRUE(repository.currentUser());
    EXPECT_EQ(repository.currentUser()->email, email);
    const QString userId = repository.currentUser()->id;

    await(repository.signOut());
    EXPECT_FALSE(repository.currentUser());
    await(repository.signIn(email, password));
    EXPECT_EQ(repository.currentUser()->id, userId);

    // Rotation: each refresh hands out a new refresh token; the old one is refused.
    const QString firstRefresh = client->auth().currentSession()->refreshToken;
    const AuthSession refreshed = await(client->auth().refreshSession());
    EXPECT_NE(refreshed.refreshToken, firstRefresh);
    EXPECT_EQ(refreshed.user.id, userId);
    // The spent token goes directly to the API, since refreshSession() offers no way to pass one.
    // The coroutine takes it by value, so it holds its own copy however long the request is
    // suspended.
    const BackendError reused = failureOf([](AuthApi& api, QString token) -> QCoro::Task<> {
        co_await api.refresh(token);
    }(client->auth().api(), firstRefresh));
    EXPECT_EQ(reused.status(), 400);
    EXPECT_EQ(reused.code(), QStringLiteral("refresh_token_already_used"));
}

TEST_F(AuthRoundTripTest, SignOutHereKeepsOtherDevicesButSignOutEverywhereEndsThem)
{
    auto first = newClient();
    const Account account = registerAccount(*first, "devices");
    auto second = newClient();
    // The temporary repository lives until the end of the full expression, so it is still there
    // while await() runs the task.
    await(AuthRepository(*second).signIn(account.email, account.password));

    await(AuthRepository(*second).signOut());
    // Throws if signing out on the second client had ended this session as well.
    await(first->auth().refreshSession()); // still alive

    // The second client is signed out by now, so another one is needed to see what happens to a
    // device that is still signed in.
    auto third = newClient();
    await(AuthRepository(*third).signIn(account.email, account.password));
    QList<AuthEvent> thirdEvents;
    auto subscription = third->auth().events().subscribe([&](const AuthEvent& event) { thirdEvents.append(event); });

    await(AuthRepository(*first).signOutEverywhere());
    EXPECT_FALSE(first->auth().currentSession());
    // The third client learns of its end only by talking to the server, and this refresh is what
    // brings it the refusal.
    const BackendError refused = failureOf([](AuthClient& auth) -> QCoro::Task<> {
        co_await auth.refreshSession();
    }(third->auth()));
    // The Api kind shows that the server answered and refused. A refused refresh also drops the
    // local session, as the next check confirms.
    EXPECT_EQ(refused.kind(), BackendError::Kind::Api);
    EXPECT_FALSE(third->auth().currentSession());
    // Lets the event loop run before the list is read, so that queued events have reached the
    // subscriber.
    QCoreApplication::processEvents();
    ASSERT_FALSE(thirdEvents.isEmpty());
    EXPECT_EQ(thirdEvents.last().kind, AuthEventKind::SignedOut);
    // Tells this ending apart from a sign-out the device asked for itself.
    EXPECT_TRUE(thirdEvents.last().revokedByServer);
}

TEST_F(AuthRoundTripTest, PasswordResetByCodeAndChange)
{
    auto client = newClient();
    const Account account = registerAccount(*client, "reset");
    AuthRepository repository(*client);
    // Signed out first, so the session used further down can only come from the recovery code.
    await(repository.signOut());

    await(repository.requestPasswordReset(account.email));
    // The second argument asks for the recovery code; without it latestCode() is used for the
    // registration code.
    await(repository.verifyPasswordResetCode(account.email, s_backend->latestCode(account.email, QStringLiteral("recovery"))));
    EXPECT_EQ(client->auth().events().latest()->kind, AuthEventKind::PasswordRecovery);
    // No current password is asked for here: the session opened by the recovery code is enough.
    // changePassword() below does need it.
    await(repository.updatePassword(QStringLiteral("second password")));

    // A wrong current password changes nothing.
    EXPECT_EQ(signInErrorMessage(failureOf(repository.changePassword(QStringLiteral("wrong one"), QStringLiteral("third password"))).text()),
              QStringLiteral("Неверный email или пароль."));
    // Succeeds only if the reset really set the second password and the failed attempt above left
    // it in place.
    await(repository.changePassword(QStringLiteral("second password"), QStringLiteral("third password")));
    await(repository.signOut());
    await(repository.signIn(account.email, QStringLiteral("third password")));
    EXPECT_TRUE(repository.currentUser());
}

TEST_F(AuthRoundTripTest, DeletedAccountIsSignedOutAndGone)
{
    auto client = newClient();
    const Account account = registerAccount(*client, "delete");
    AuthRepository repository(*client);
    await(repository.deleteAccount());
    EXPECT_FALSE(client->auth().currentSession());
    // A deleted account reads the same as a wrong password, so the sentence does not reveal that
    // the account once existed.
    EXPECT_EQ(signInErrorMessage(failureOf(repository.signIn(account.email, account.password)).text()),
              QStringLiteral("Неверный email или пароль."));
    // With the session gone, a second deletion fails with this text instead of passing quietly.
    EXPECT_EQ(failureOf(repository.deleteAccount()).text(), QStringLiteral("Not signed in"));
}

// Each real server failure through the screen's table gives the screen's sentence.
TEST_F(AuthRoundTripTest, ServerFailuresReadAsTheScreensSentences)
{
    auto client = newClient();
    AuthRepository repository(*client);
    const Account account = registerAccount(*client, "wording");
    await(repository.signOut());

    BackendConfig offlineConfig = config();
    // A loopback port on which no server is expected, so calls through this client fail at the
    // connection and never get an answer.
    offlineConfig.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1"));
    BackendClient offlineClient(offlineConfig, nullptr);
    AuthRepository offline(offlineClient);

    using Table = QString (*)(const QString&);
    // The call is kept as a function, so nothing is sent until its turn in the loop. A null table
    // marks a preparing step that has to succeed and has no message to compare.
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<>()> call;
        Table table;
        const char* message;
    };
    // One address for several cases. Registering it offline does not use it up, so the later
    // "first code" step can still sign it up.
    const QString fresh = uniqueEmail("fresh");
    // The order matters. "first code" and "first recovery" make the requests that cause the next
    // one to be refused as too soon. "recovery code" opens the session in which the weak new
    // password is then tried, so that the refusal concerns the password and not a missing sign-in.
    const Case cases[] = {
        {"wrong password", [&] { return repository.signIn(account.email, QStringLiteral("not it at all")); },
         signInErrorMessage, "Неверный email или пароль."},
        {"unknown user", [&] { return repository.signIn(uniqueEmail("nobody"), QStringLiteral("whatever1")); },
         signInErrorMessage, "Неверный email или пароль."},
        {"sign-in offline", [&] { return offline.signIn(account.email, account.password); }, signInErrorMessage,
         "Нет соединения с сервером."},
        {"already registered", [&] { return repository.signUp(account.email, QStringLiteral("another pass 1")); },
         registrationErrorMessage,
         "Этот email уже зарегистрирован. Войдите в аккаунт - а если не подтверждали почту, на экране входа нажмите «Ввести код»."},
        {"weak password", [&] { return repository.signUp(uniqueEmail("weak"), QStringLiteral("1")); },
         registrationErrorMessage, "Слишком простой пароль."},
        {"registration offline", [&] { return offline.signUp(fresh, QStringLiteral("password 1")); },
         registrationErrorMessage, "Нет соединения с сервером."},
        {"first code", [&] { return repository.signUp(fresh, QStringLiteral("password 1")); }, nullptr, nullptr},
        {"resend at once", [&] { return repository.resendConfirmation(fresh); }, registrationErrorMessage,
         "Слишком много запросов. Подождите немного."},
        {"wrong code", [&] { return repository.verifySignupCode(fresh, QStringLiteral("000000")); },
         confirmationErrorMessage, "Неверный или просроченный код. Запросите новый."},
        {"resend offline", [&] { return offline.resendConfirmation(fresh); }, confirmationErrorMessage,
         "Нет соединения с сервером."},
        {"first recovery", [&] { return repository.requestPasswordReset(account.email); }, nullptr, nullptr},
        {"recovery at once", [&] { return repository.requestPasswordReset(account.email); }, resetRequestErrorMessage,
         "Слишком много запросов. Подождите немного."},
        {"reset offline", [&] { return offline.requestPasswordReset(account.email); }, resetRequestErrorMessage,
         "Нет соединения с сервером."},
        {"wrong recovery code", [&] { return repository.verifyPasswordResetCode(account.email, QStringLiteral("111111")); },
         newPasswordErrorMessage, "Неверный или просроченный код. Запросите новый."},
        {"recovery code", [&] {
             // The code is looked up when the case runs, after "first recovery" has had it issued.
             // Fetching it while the array is built would be too early.
             return repository.verifyPasswordResetCode(account.email, s_backend->latestCode(account.email, QStringLiteral("recovery")));
         }, nullptr, nullptr},
        {"weak new password", [&] { return repository.updatePassword(QStringLiteral("2")); }, newPasswordErrorMessage,
         "Пароль слишком простой. Используйте не менее 8 символов."},
        {"new password offline", [&] { return offline.requestPasswordReset(account.email); }, newPasswordErrorMessage,
         "Нет соединения с сервером."},
    };
    // Expected failures pass through authFailureText() and then the screen's table, and the
    // sentence must match exactly. The raw server text is printed only when they differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.table) {
            await(c.call()); // a step that must succeed
            continue;
        }
        const BackendError error = failureOf(c.call());
        EXPECT_EQ(c.table(authFailureText(error)), QString::fromUtf8(c.message)) << error.text().toStdString();
    }
}

} // namespace
} // namespace korvane::test
