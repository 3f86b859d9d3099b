/*
 * Walks a new user through the account screens against a loopback backend, from registration to
 * signing in with a changed password. Screens call the actions object, which works through the
 * controller, repository and credentials store down to the client, and they report success by a
 * signal that carries the next location. The tests fill in fields, submit, and wait for that
 * signal. Each step of the long test depends on the account state left by the one before it.
 */
#include "database/device_settings.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_repository.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/application/backend_account_actions.h"
#include "features/auth/presentation/code_field.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "features/auth/presentation/verify_email_screen.h"
#include "features/profile/presentation/change_password_form.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/widgets/modal_route.h"

#include "support/await_task.h"
#include "support/database_fixture.h"
#include "support/local_backend_process.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The account screens over the real account layer and the loopback backend.
class AccountFlowTest : public test::DatabaseFixture
{
protected:
    // Built from the bottom up, since each object takes references to the ones created before it;
    // the members are declared in the same order, so they are destroyed from the top down.
    AccountFlowTest()
    {
        BackendConfig config;
        config.baseUrl = QUrl(backend.baseUrl());
        config.publicKey = test::LocalBackendProcess::publicKey();
        client = std::make_unique<BackendClient>(config, &secrets);
        repository = std::make_unique<AuthRepository>(*client);
        credentials = std::make_unique<AuthCredentialsStore>(device, secrets);
        controller = std::make_unique<AuthController>(*repository, *credentials);
        actions = std::make_unique<BackendAccountActions>(*controller, *repository, *credentials);
    }

    bool signedIn() const { return client->auth().currentSession().has_value(); }

    // The signal may have fired before the call, so waiting happens only when the spy is still
    // empty. Returns an empty string after 10 seconds without a signal, which makes the caller's
    // comparison fail and print the screen's error.
    static QString waitForLocation(QSignalSpy& spy)
    {
        if (spy.isEmpty() && !spy.wait(10000))
            return {};
        return spy.last().at(0).toString();
    }

    // A member rather than a suite-wide object, so each test has its own backend and a fixed
    // address can be registered without clashing.
    test::LocalBackendProcess backend;
    InMemorySecretStore secrets;
    DeviceSettings device{QStringLiteral(":memory:")};
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<AuthRepository> repository;
    std::unique_ptr<AuthCredentialsStore> credentials;
    std::unique_ptr<AuthController> controller;
    std::unique_ptr<BackendAccountActions> actions;
};

TEST_F(AccountFlowTest, RegisterConfirmChangePasswordSignOutAndSignInAgain)
{
    ASSERT_TRUE(backend.isRunning());
    const QString email = QStringLiteral("new.user@example.com");

    RegisterScreen registration(*actions);
    // Attached before submit(), so a signal sent at once is not missed.
    QSignalSpy registered(&registration, &RegisterScreen::navigationRequested);
    registration.emailField()->setText(email);
    registration.passwordField()->setText(QStringLiteral("first password"));
    registration.submit();
    // The address travels in the query in encoded form, with @ as %40.
    ASSERT_EQ(waitForLocation(registered), QStringLiteral("/auth/verify?email=new.user%40example.com"))
        << registration.errorMessage().toStdString();

    VerifyEmailScreen verify(*actions, email);
    QSignalSpy verified(&verify, &CodeEntryScreen::navigationRequested);
    // Can be read only now: the code exists because the registration above has been accepted.
    verify.codeField()->setText(backend.latestCode(email));
    verify.submit();
    ASSERT_EQ(waitForLocation(verified), QStringLiteral("/today")) << verify.errorMessage().toStdString();
    EXPECT_TRUE(signedIn());

    ModalRoute route;
    // The form has no location to go to; success shows as the route finishing.
    ChangePasswordForm form(*actions, &route);
    QSignalSpy changed(&route, &ModalRoute::finished);
    form.currentField()->setText(QStringLiteral("first password"));
    form.nextField()->setText(QStringLiteral("second password"));
    form.repeatField()->setText(QStringLiteral("second password"));
    form.submit();
    ASSERT_TRUE(changed.wait(10000)) << form.errorMessage().toStdString();

    test::await(actions->signOut());
    EXPECT_FALSE(signedIn());

    // The old password must stop working once it has been changed, which proves that the change
    // reached the backend and not just the form.
    LoginScreen wrong(*actions);
    QSignalSpy refused(&wrong, &LoginScreen::navigationRequested);
    wrong.emailField()->setText(email);
    wrong.passwordField()->setText(QStringLiteral("first password"));
    wrong.submit();
    // A refusal sends no navigation signal to wait for, so the busy state is polled instead, for
    // at most 200 rounds of 25 ms, or 5 seconds.
    for (int i = 0; i < 200 && wrong.isBusy(); ++i)
        QTest::qWait(25);
    EXPECT_EQ(wrong.errorMessage(), QStringLiteral("Неверный email или пароль."));
    EXPECT_TRUE(refused.isEmpty());

    LoginScreen login(*actions);
    QSignalSpy entered(&login, &LoginScreen::navigationRequested);
    // The leading space has to be trimmed by the screen, or the address would not match the
    // registered one.
    login.emailField()->setText(QStringLiteral(" ") + email);
    login.passwordField()->setText(QStringLiteral("second password"));
    login.submit();
    EXPECT_EQ(waitForLocation(entered), QStringLiteral("/today")) << login.errorMessage().toStdString();
    EXPECT_TRUE(signedIn());
}

TEST_F(AccountFlowTest, AResetRequestForAnUnknownAddressLooksLikeAnyOther)
{
    ASSERT_TRUE(backend.isRunning());
    // The address was never registered with this test's backend, and the request must still end
    // without an error, so a caller cannot tell the two cases apart.
    EXPECT_NO_THROW(test::await(actions->requestPasswordReset(QStringLiteral("nobody@example.com"))));
}

} // namespace
} // namespace korvane
