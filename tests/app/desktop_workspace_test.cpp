#include "app/account_alerts.h"
#include "app/account_layer.h"
#include "app/account_workspace.h"
#include "app/app_window.h"
#include "app/desktop_session.h"
#include "database/daos/habit_dao.h"
#include "database/device_settings.h"
#include "database/sqlite/connection.h"
#include "database/korvane_database.h"
#include "features/auth/application/auth_controller.h"
#include "features/auth/application/auth_credentials_store.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/auth_session_guard.h"
#include "shared/backend/current_user.h"
#include "features/auth/application/account_actions.h"
#include "features/auth/application/account_actions_provider.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/presentation/code_field.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/reset_password_screen.h"
#include "features/settings/application/settings_repository.h"
#include "features/navigation/application/app_router.h"
#include "shared/backend/backend_test_support.h"
#include "database/sync/account_database_file.h"
#include "support/deferred_secret_store.h"
#include "support/recording_notification_service.h"
#include "support/temp_database.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace korvane {
namespace {

using test::await;
using test::FakeResponse;
using test::RecordedRequest;

const QString kEmail = QStringLiteral("a@example.com");
const QString kPassword = QStringLiteral("correct horse 1");
const QString kUser = QStringLiteral("user-1");

// The desktop app's workspace as main() wires it: the process's account layer over
// the device's settings, a scripted auth server and a credential store that answers
// on a later event-loop turn.
class DesktopWorkspaceTest : public ::testing::Test
{
protected:
    DesktopWorkspaceTest()
    {
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
        start();
    }

    ~DesktopWorkspaceTest() override { stop(); }

    // Two accounts: "a@example.com" is user-1, any other e-mail user-2.
    static QJsonObject userJson(const QString& email)
    {
        return {{QStringLiteral("id"), email == kEmail ? kUser : QStringLiteral("user-2")},
                {QStringLiteral("email"), email},
                {QStringLiteral("identities"), QJsonArray{QJsonObject{}}}};
    }

    std::optional<FakeResponse> answer(const RecordedRequest& request)
    {
        const QString path = request.path();
        QString email = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("email")).toString();
        if (email.isEmpty())
            email = kEmail;
        if (path == QLatin1String("/auth/v1/signup"))
            return FakeResponse::json(200, QJsonDocument(userJson(email)).toJson(QJsonDocument::Compact));
        if (path == QLatin1String("/auth/v1/token") || path == QLatin1String("/auth/v1/verify")) {
            const QJsonObject session{{QStringLiteral("access_token"), QStringLiteral("access")},
                                      {QStringLiteral("refresh_token"), QStringLiteral("refresh")},
                                      {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                      {QStringLiteral("expires_in"), 3600},
                                      {QStringLiteral("expires_at"), QDateTime::currentSecsSinceEpoch() + 3600},
                                      {QStringLiteral("user"), userJson(email)}};
            return FakeResponse::json(200, QJsonDocument(session).toJson(QJsonDocument::Compact));
        }
        if (path == QLatin1String("/auth/v1/user"))
            return updatePasswordAnswer;
        if (path == QLatin1String("/auth/v1/logout") || path.startsWith(QLatin1String("/rest/v1/rpc/")))
            return FakeResponse::json(204, {});
        return FakeResponse::json(404, "{}");
    }

    // A start of the app: a new backend client over the same credential store, a new
    // account layer over the same device file, and the window of the stored session.
    void start()
    {
        client = std::make_unique<BackendClient>(
            test::testBackendConfig(server.baseUrl(), std::chrono::milliseconds(3000)), &secrets);
        publishBackendClient(client.get());
        await(client->auth().initialize());
        accounts = std::make_unique<AccountLayer>(*client, std::make_shared<DeviceSettings>(deviceSettingsFile(dir.path())));
        alerts = std::make_unique<test::RecordingNotificationService>();
        alerts->setNow(alertClock);
        NotificationService::setInstance(alerts.get());
        workspace = std::make_unique<AccountWorkspace>(dir.path(), [this](AccountSession& session) {
            useAccountAlerts(*alerts, workspace->accountId(), session.file());
            KorvaneAppOptions options;
            options.runSideJobs = false;
            buildDesktopSession(session, *accounts, options);
        });
        const auto stored = client->auth().currentSession();
        workspace->open(stored ? std::optional<QString>(stored->user.id) : std::nullopt);
    }

    void stop()
    {
        workspace.reset();
        NotificationService::setInstance(nullptr);
        alerts.reset();
        accounts.reset();
        publishBackendClient(nullptr);
        client.reset();
    }

    void restart()
    {
        stop();
        start();
    }

    // What the current window's screens would use.
    AccountActions& actions() { return *workspace->session().scope().read(accountActionsProvider); }
    AuthController& controller() { return *workspace->session().scope().read(authControllerProvider); }
    AuthSessionGuard& guard() { return *workspace->session().scope().read(authSessionGuardProvider); }
    AppRouter& router() { return workspace->session().app->router(); }

    std::optional<QString> deviceSetting(const QString& key) { return accounts->device().readValue(key); }

    void signIn(bool remember = true)
    {
        await(actions().signIn(kEmail, kPassword, remember));
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->accountId() == kUser; }, 20000));
    }

    // Lets queued window switches and late credential-store answers run.
    static void settle() { QTest::qWait(30); }

    int passwordSignIns() const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requests())
            count += request.queryValue(QStringLiteral("grant_type")) == QLatin1String("password") ? 1 : 0;
        return count;
    }

    test::TempDatabaseDir dir;
    test::FakeHttpServer server;
    test::DeferredSecretStore secrets;
    FakeResponse updatePasswordAnswer = FakeResponse::json(200, R"({"id":"user-1","email":"a@example.com"})");
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<AccountLayer> accounts;
    // The desktop's alerts, on a clock the test sets; a restart gets a new service.
    QDateTime alertClock{QDate(2026, 3, 10), QTime(12, 0)};
    std::unique_ptr<test::RecordingNotificationService> alerts;
    std::unique_ptr<AccountWorkspace> workspace;
};

// Each action replaces the window it started in while it still waits on the
// network or the credential store; it must finish on objects that still exist and
// leave the device's sign-in state as the person asked.
TEST_F(DesktopWorkspaceTest, AccountActionsFinishAfterTheirWindowIsReplaced)
{
    struct Case
    {
        const char* name;
        bool startSignedIn;
        std::function<QCoro::Task<>(AccountActions&)> run;
        std::optional<QString> account;
        QString signOutFlag;
        QString savedEmail;
    };
    const QList<Case> cases = {
        {"sign-in", false, [](AccountActions& a) { return a.signIn(kEmail, kPassword, true); }, kUser, "0", kEmail},
        {"sign-out", true, [](AccountActions& a) { return a.signOut(); }, std::nullopt, "1", kEmail},
        {"sign-out everywhere", true, [](AccountActions& a) { return a.signOutEverywhere(); }, std::nullopt, "1", kEmail},
        {"account deletion", true, [](AccountActions& a) { return a.deleteAccount(); }, std::nullopt, "1", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (client->auth().currentSession())
            await(actions().signOut());
        settle();
        if (c.startSignedIn)
            signIn();
        // A new window is counted, not compared by address: the old one is freed
        // first and the new one may well be given the same address.
        QSignalSpy replaced(workspace.get(), &AccountWorkspace::sessionOpened);

        await(c.run(actions()));
        settle();

        EXPECT_EQ(workspace->accountId(), c.account);
        EXPECT_EQ(replaced.count(), 1);
        EXPECT_EQ(controller().state(), AuthController::State::Idle);
        EXPECT_EQ(deviceSetting(AuthCredentialsStore::kIntentionalSignOutKey), c.signOutFlag);
        EXPECT_EQ(deviceSetting(AuthCredentialsStore::kSavedEmailKey).value_or(QString()), c.savedEmail);
    }
}

TEST_F(DesktopWorkspaceTest, SigningOutSticksInTheNewWindowAndAfterARestart)
{
    signIn();
    await(actions().signOut());
    settle();
    ASSERT_EQ(workspace->accountId(), std::nullopt);
    const int signInsBefore = passwordSignIns();

    // The signed-out window's guard would sign the remembered pair straight back in.
    await(guard().restoreIfNeeded());
    settle();
    EXPECT_EQ(workspace->accountId(), std::nullopt);

    restart();
    await(guard().restoreIfNeeded());
    settle();
    EXPECT_EQ(workspace->accountId(), std::nullopt);
    EXPECT_FALSE(client->auth().currentSession().has_value());
    EXPECT_EQ(passwordSignIns(), signInsBefore);
    EXPECT_NE(workspace->session().app->window().findChild<LoginScreen*>(), nullptr);
}

// Where no credential store answers, the password cannot be kept, but the e-mail
// is a device setting: the sign-in page after a sign-out still offers it.
TEST_F(DesktopWorkspaceTest, WithoutACredentialStoreTheSignInPageStillOffersTheEmail)
{
    secrets.setAvailable(false);
    signIn();
    await(actions().signOut());
    settle();
    ASSERT_EQ(workspace->accountId(), std::nullopt);
    auto* login = workspace->session().app->window().findChild<LoginScreen*>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return login->emailField()->text() == kEmail; }, 20000));
    EXPECT_TRUE(login->passwordField()->text().isEmpty());
}

TEST_F(DesktopWorkspaceTest, TheRememberedSignInIsTheSameInEveryAccountsWindow)
{
    signIn();
    await(actions().signOut());
    settle();
    restart();
    // The silent sign-in is no longer held back once the person signs in again.
    await(actions().signIn(kEmail, kPassword, true));
    settle();
    EXPECT_EQ(deviceSetting(AuthCredentialsStore::kIntentionalSignOutKey), QStringLiteral("0"));
    const std::optional<RememberedSignIn> remembered = await(actions().readRememberedSignIn());
    ASSERT_TRUE(remembered.has_value());
    EXPECT_EQ(remembered->email, kEmail);
    EXPECT_EQ(remembered->password, kPassword);
}

// Where the signed-out window was sent must be where the account's window opens.
TEST_F(DesktopWorkspaceTest, SigningInOpensTheLocationTheSignedOutWindowWasSentTo)
{
    const struct
    {
        const char* link;
        QString expected;
    } cases[] = {
        {"/join?token=abc123", QStringLiteral("/join?token=abc123")},
        {"/projects", QStringLiteral("/projects")},
        {"/auth/login", QStringLiteral("/today")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        if (client->auth().currentSession())
            await(actions().signOut());
        settle();
        router().go(QString::fromLatin1(c.link));
        auto* login = workspace->session().app->window().findChild<LoginScreen*>();
        ASSERT_NE(login, nullptr);
        login->emailField()->setText(kEmail);
        login->passwordField()->setText(kPassword);
        login->submit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->accountId() == kUser; }, 20000));
        settle();
        EXPECT_EQ(router().location(), c.expected);
    }
}

// A reset code signs in before the new password is saved: the page must stay to
// show how the save went, and the account's window opens only after it.
TEST_F(DesktopWorkspaceTest, APasswordResetFinishesOnItsPageBeforeTheAccountOpens)
{
    updatePasswordAnswer = FakeResponse::json(422, R"({"code":"weak_password","message":"Password is too weak"})");
    router().go(QStringLiteral("/auth/reset?email=a%40example.com&next=%2Fprojects"));
    auto* reset = workspace->session().app->window().findChild<ResetPasswordScreen*>();
    ASSERT_NE(reset, nullptr);
    reset->codeField()->setText(QStringLiteral("123456"));
    reset->findChild<AuthField*>(QStringLiteral("passwordField"))->setText(QStringLiteral("new password 1"));
    reset->submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reset->errorMessage().isEmpty(); }, 20000));
    settle();
    EXPECT_EQ(workspace->session().app->window().findChild<ResetPasswordScreen*>(), reset);
    EXPECT_EQ(workspace->accountId(), std::nullopt);

    updatePasswordAnswer = FakeResponse::json(200, R"({"id":"user-1","email":"a@example.com"})");
    reset->submit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->accountId() == kUser; }, 20000));
    EXPECT_EQ(router().location(), QStringLiteral("/projects"));
}

// The demo data waits for the account registered here, across a restart and
// whoever signs in first.
TEST_F(DesktopWorkspaceTest, ARegistrationsDemoDataGoesOnlyToItsOwnAccount)
{
    const QString registered = QStringLiteral("b@example.com");
    const auto pendingInWindow = [&] {
        return SettingsRepository(workspace->session().database()).readValue(QStringLiteral("onboarding_pending"));
    };
    await(actions().signUp(registered, kPassword));
    settle();
    ASSERT_EQ(workspace->accountId(), std::nullopt); // the e-mail is not confirmed yet

    signIn(); // another account first
    EXPECT_NE(pendingInWindow(), QStringLiteral("1"));
    await(actions().signOut());
    settle();

    restart();
    await(actions().signIn(registered, kPassword, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->accountId() == QStringLiteral("user-2"); }, 20000));
    EXPECT_EQ(pendingInWindow(), QStringLiteral("1"));
}

// One account's reminders never fire for another account, nor after its sign-out,
// nor as missed ones at the next start; while it stays signed in they outlive a restart.
TEST_F(DesktopWorkspaceTest, RemindersBelongToTheirAccount)
{
    const QString other = QStringLiteral("b@example.com");
    const QString firstFile = accountAlertScheduleFile(kUser, accountDatabaseFile(dir.path(), kUser));
    const QString secondFile =
        accountAlertScheduleFile(QStringLiteral("user-2"), accountDatabaseFile(dir.path(), QStringLiteral("user-2")));
    const QDateTime at = alertClock.addSecs(30 * 60);
    const auto remind = [&](const QString& taskId, const QString& title) {
        alerts->scheduleTaskReminder(std::nullopt, ReminderKind::Reminder, taskId, title, at);
    };
    const auto fireAfterTheirTime = [&] {
        alerts->setNow(at.addSecs(60));
        alerts->deliverDueAlerts();
        alerts->setNow(alertClock);
        return alerts->shown.size();
    };

    signIn();
    remind(QStringLiteral("t1"), QStringLiteral("Позвонить Анне"));
    restart();
    ASSERT_EQ(workspace->accountId(), kUser);
    ASSERT_EQ(alerts->pendingAlerts().size(), 1);
    EXPECT_TRUE(QFile::exists(firstFile));

    // Another account signs in over the first.
    await(actions().signIn(other, kPassword, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->accountId() == QStringLiteral("user-2"); }, 20000));
    EXPECT_TRUE(alerts->pendingAlerts().isEmpty());
    alerts->scheduleWriter().waitForDone();
    EXPECT_FALSE(QFile::exists(firstFile));
    EXPECT_EQ(fireAfterTheirTime(), 0);

    remind(QStringLiteral("t2"), QStringLiteral("Отчёт Бориса"));
    await(actions().signOut());
    settle();
    ASSERT_EQ(workspace->accountId(), std::nullopt);
    EXPECT_TRUE(alerts->pendingAlerts().isEmpty());
    alerts->scheduleWriter().waitForDone();
    EXPECT_FALSE(QFile::exists(secondFile));
    EXPECT_EQ(fireAfterTheirTime(), 0);

    // Back after the alert's time: nothing missed is shown for either account.
    alertClock = at.addSecs(5 * 60);
    restart();
    await(actions().signIn(other, kPassword, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->accountId() == QStringLiteral("user-2"); }, 20000));
    EXPECT_TRUE(alerts->shown.isEmpty());
    EXPECT_TRUE(alerts->pendingAlerts().isEmpty());
}

// An older single-file version kept its habits in the signed-out file without
// recording whose they were. The account that signs in is asked; one that leaves
// them is not asked again, and the next account can still take them.
TEST_F(DesktopWorkspaceTest, OldHabitsOfNoAccountAreOfferedAtSignIn)
{
    {
        Connection legacy(dir.path());
        legacy.execute(QStringLiteral(
            "CREATE TABLE habits_backup_v18 (id TEXT, name TEXT, question TEXT, color TEXT, type INTEGER, unit TEXT, "
            "target REAL, target_type INTEGER, freq_numerator INTEGER, freq_denominator INTEGER, reminder_minutes INTEGER, "
            "notes TEXT, sort_order INTEGER, is_archived INTEGER)"));
        legacy.execute(QStringLiteral("INSERT INTO habits_backup_v18 VALUES ('old-run', 'Бег', '', '#FF0000', 0, '', 0, 0, "
                                      "1, 1, NULL, '', 0, 0)"));
    }
    const auto question = [&] {
        return workspace->session().app->window().findChild<QWidget*>(QStringLiteral("confirmDialog"));
    };
    const auto answer = [&](const char* button) {
        QWidget* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (dialog = question()) != nullptr; }, 20000));
        if (!dialog)
            return;
        auto* choice = dialog->findChild<AppButton*>(QLatin1String(button));
        ASSERT_TRUE(choice);
        EXPECT_EQ(dialog->findChild<AppButton*>(QStringLiteral("cancelButton"))->text(), QStringLiteral("Оставить"));
        EXPECT_EQ(dialog->findChild<AppButton*>(QStringLiteral("confirmButton"))->text(), QStringLiteral("Перенести"));
        choice->click();
        settle();
    };
    const auto oldHabit = [&] { return workspace->session().database().habitDao().findHabit(QStringLiteral("old-run")); };
    // The question comes once the window shows its data, as a person would see it.
    const auto showWindow = [&] {
        AppWindow& window = workspace->session().app->window();
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.hasPaintedData(); }, 20000));
        settle();
    };

    signIn();
    showWindow();
    answer("cancelButton"); // "Оставить"
    EXPECT_FALSE(oldHabit());
    await(actions().signOut());
    settle();
    signIn();
    showWindow();
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(oldHabit());

    await(actions().signOut());
    settle();
    await(actions().signIn(QStringLiteral("b@example.com"), kPassword, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->accountId() == QStringLiteral("user-2"); }, 20000));
    showWindow();
    answer("confirmButton"); // "Перенести"
    ASSERT_TRUE(oldHabit());
    EXPECT_EQ(oldHabit()->userId, QStringLiteral("user-2"));
    EXPECT_EQ(oldHabit()->name, QStringLiteral("Бег"));
}

} // namespace
} // namespace korvane
