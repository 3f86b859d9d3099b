/*
 * Drives the sign-in form with simulated keys and clicks against a loopback backend, through
 * registration, the mailed code, sign-out and a new sign-in. The form is built over a real
 * controller, repository and credentials store, and its widgets are found by object name. Checks
 * the form makes by itself are compared at once, while results that need the backend are polled
 * with the QTRY macros. The backend is shared by the suite, but the client and the form are new
 * for each test.
 */
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_repository.h"
#include "features/auth/presentation/auth_form.h"
#include "shared/backend/backend_client.h"
#include "shared/backend/in_memory_secret_store.h"
#include "support/database_fixture.h"
#include "support/local_backend_process.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

namespace korvane::test {
namespace {

// The form against the real loopback backend: what a first run goes through.
class AuthFormTest : public DatabaseFixture
{
protected:
    // Must run before any fixture is constructed, because the constructor reads the backend's
    // address; GoogleTest guarantees that order.
    static void SetUpTestSuite() { s_backend = std::make_unique<LocalBackendProcess>(); }
    static void TearDownTestSuite() { s_backend.reset(); }

    AuthFormTest()
    {
        BackendConfig config;
        config.baseUrl = QUrl(s_backend->baseUrl());
        config.publicKey = LocalBackendProcess::publicKey();
        client = std::make_unique<BackendClient>(config, &secrets);
        repository = std::make_unique<AuthRepository>(*client);
        controller = std::make_unique<AuthController>(*repository, credentials);
        form = std::make_unique<AuthForm>(*controller, *repository, credentials);
        form->show();
    }

    // A missing widget is recorded as a failure, but null is still returned, so the name has to
    // match the form's object name exactly.
    template<typename T>
    T* child(const char* name)
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Sends real key events instead of calling setText(), so the field's own input filtering takes
    // part; clearing first keeps the new text from being appended to the old.
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    static QString uniqueEmail()
    {
        // Accounts stay in the shared backend between tests, so eight characters of a random UUID
        // keep the addresses apart.
        return QStringLiteral("form-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + QStringLiteral("@example.com");
    }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    InMemorySecretStore secrets;
    AuthCredentialsStore credentials{db(), secrets};
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<AuthRepository> repository;
    std::unique_ptr<AuthController> controller;
    std::unique_ptr<AuthForm> form;
};

TEST_F(AuthFormTest, RegisterEnterTheMailedCodeAndSignIn)
{
    ASSERT_TRUE(s_backend->isRunning());
    // One spy serves the whole test, so its count is cumulative: 1 after the code is confirmed, 2
    // after the later sign-in.
    QSignalSpy signedIn(form.get(), &AuthForm::signedIn);
    const QString email = uniqueEmail();

    form->showPage(AuthForm::Page::Register);
    type("registerEmail", email);
    // Seven characters, one below the minimum; the message is there right after the click, so no
    // polling is needed.
    type("registerPassword", QStringLiteral("1234567"));
    QTest::mouseClick(child<QPushButton>("registerButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("registerError")->text(), QStringLiteral("Пароль должен быть не короче 8 символов."));

    type("registerPassword", QStringLiteral("12345678"));
    QTest::mouseClick(child<QPushButton>("registerButton"), Qt::LeftButton);
    QTRY_COMPARE(form->page(), AuthForm::Page::Verify);
    EXPECT_EQ(child<QLineEdit>("verifyEmail")->text(), email);

    // The letters are dropped as they are typed, leaving 123, which is then too short to be sent.
    type("code", QStringLiteral("12ab3")); // digits only
    EXPECT_EQ(child<QLineEdit>("code")->text(), QStringLiteral("123"));
    QTest::mouseClick(child<QPushButton>("verifyButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("verifyMessage")->text(), QStringLiteral("Введите 6-значный код из письма."));

    type("code", s_backend->latestCode(email));
    QTest::mouseClick(child<QPushButton>("verifyButton"), Qt::LeftButton);
    QTRY_COMPARE(signedIn.count(), 1);
    EXPECT_TRUE(client->auth().currentSession());

    {
        bool done = false;
        // The pointers are passed as parameters, not captured: a coroutine keeps its parameters in
        // its own frame, while the lambda object is gone at the end of this statement. The wait
        // below keeps done alive until it has been written.
        [](AuthRepository* repository, bool* done) -> QCoro::Task<> {
            co_await repository->signOut();
            *done = true;
        }(repository.get(), &done);
        QTRY_VERIFY(done);
    }

    form->showPage(AuthForm::Page::SignIn);
    type("signInEmail", email);
    type("signInPassword", QStringLiteral("wrong password"));
    QTest::mouseClick(child<QPushButton>("signInButton"), Qt::LeftButton);
    QTRY_COMPARE(child<QLabel>("signInError")->text(), QStringLiteral("Неверный email или пароль."));

    type("signInPassword", QStringLiteral("12345678"));
    QTest::mouseClick(child<QPushButton>("signInButton"), Qt::LeftButton);
    QTRY_COMPARE(signedIn.count(), 2);
    // Nothing in the test touched the box, so it is ticked by default, and that is why the
    // password ends up in the secret store.
    EXPECT_TRUE(child<QCheckBox>("remember")->isChecked());
    EXPECT_EQ(secrets.entries().value(AuthCredentialsStore::kPasswordEntry), QStringLiteral("12345678"));
}

} // namespace
} // namespace korvane::test
