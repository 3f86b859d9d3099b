#include "journey_harness.h"

#include "app/app_shell.h"
#include "app/app_window.h"
#include "app/account_workspace.h"
#include "app/desktop_app.h"
#include "features/auth/presentation/login_screen.h"
#include "shared/backend/backend_client.h"
#include "support/await_task.h"
#include "support/deferred_secret_store.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane::test {

namespace {

const QString kEmail = QStringLiteral("vera@example.ru");
const QString kSampleProject = QStringLiteral("Знакомство с Korvane");

// Counts what the person is shown while the app starts: main windows, their
// shells and sign-in pages, each time one appears on screen.
class ShownWidgets : public QObject
{
public:
    ShownWidgets() { qApp->installEventFilter(this); }
    ~ShownWidgets() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            windows += qobject_cast<AppWindow*>(watched) ? 1 : 0;
            shells += qobject_cast<AppShell*>(watched) ? 1 : 0;
            signInPages += qobject_cast<LoginScreen*>(watched) ? 1 : 0;
        }
        return QObject::eventFilter(watched, event);
    }

    int windows = 0;
    int shells = 0;
    int signInPages = 0;
};

// Keeps the first main window that wants to paint from ever painting, as a window
// replaced before its first frame is.
class FirstWindowNeverPaints : public QObject
{
public:
    FirstWindowNeverPaints() { qApp->installEventFilter(this); }
    ~FirstWindowNeverPaints() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest || !qobject_cast<AppWindow*>(watched))
            return QObject::eventFilter(watched, event);
        if (!m_chosen) {
            m_chosen = true;
            watched->setProperty(kNeverPaints, true);
        }
        return watched->property(kNeverPaints).toBool();
    }

private:
    static constexpr const char* kNeverPaints = "journeyNeverPaints";
    bool m_chosen = false;
};

// An account registered in an earlier run of the app, whose session the credential
// store keeps.
void signedInYesterday(JourneyHarness& journey, DeferredSecretStore& credentials)
{
    journey.useCredentialStore(&credentials);
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.registerAndLand(kEmail, JourneyHarness::password());
    journey.quitApp();
}

// Once the stored session is back and every queued account switch has run.
void waitForTheStoredSession(JourneyHarness& journey)
{
    EXPECT_TRUE(journey.waitUntil([] { return BackendClient::instance() && BackendClient::instance()->auth().isInitialized(); }));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A person signed in yesterday starts the app: one window opens, straight on the
// account's pages, with no sign-in page before it and no second window after.
TEST(StartJourney, AStoredSessionOpensOneWindowOnTheAccountsPages)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    signedInYesterday(journey, credentials);

    ShownWidgets shown;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.waitFor(kSampleProject);
    waitForTheStoredSession(journey);

    EXPECT_TRUE(journey.isShown(kSampleProject));
    EXPECT_EQ(shown.windows, 1);
    EXPECT_EQ(shown.shells, 1);
    EXPECT_EQ(shown.signInPages, 0);
}

// While the credential store reads the stored session, the file of the account this
// device opened last is opened already; the window of that session takes it instead of
// opening the file a second time.
TEST(StartJourney, TheLastAccountsFileOpensWhileTheStoredSessionIsRead)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    signedInYesterday(journey, credentials);

    credentials.setReadDelay(DesktopApp::kStoredSessionWait / 4);
    ASSERT_TRUE(journey.beginApp()) << journey.reportedFailures().join('\n').toStdString();
    const std::optional<QString> ahead = journey.app()->workspace().fileOpenedAhead();
    ASSERT_TRUE(ahead.has_value()) << "no file was opened while the stored session was read";
    EXPECT_FALSE(BackendClient::instance()->auth().isInitialized());

    journey.waitFor(kSampleProject);
    waitForTheStoredSession(journey);
    EXPECT_EQ(journey.app()->workspace().session().file(), *ahead);
    EXPECT_EQ(journey.app()->workspace().fileOpenedAhead(), std::nullopt);
}

// The stored session may belong to another account than the one whose file was opened
// ahead (another account signed in elsewhere since): its own file opens, and the one
// opened ahead is closed first.
TEST(StartJourney, AStoredSessionOfAnotherAccountOpensThatAccountsFile)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    signedInYesterday(journey, credentials);
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.waitFor(kSampleProject);
    waitForTheStoredSession(journey);
    const QString fileOfFirst = journey.app()->workspace().session().file();
    const QHash<QString, QString> sessionOfFirst = credentials.entries();
    journey.signOut();
    journey.registerAndLand(QStringLiteral("oleg@example.ru"), JourneyHarness::password());
    journey.quitApp();
    // The store holds the first account's session again; this device opened the second last.
    for (auto entry = sessionOfFirst.cbegin(); entry != sessionOfFirst.cend(); ++entry)
        test::await(credentials.write(entry.key(), entry.value()));

    credentials.setReadDelay(DesktopApp::kStoredSessionWait / 4);
    ASSERT_TRUE(journey.beginApp()) << journey.reportedFailures().join('\n').toStdString();
    const std::optional<QString> ahead = journey.app()->workspace().fileOpenedAhead();
    ASSERT_TRUE(ahead.has_value());
    EXPECT_NE(*ahead, fileOfFirst);
    journey.waitFor(kSampleProject);
    waitForTheStoredSession(journey);
    EXPECT_EQ(journey.app()->workspace().session().file(), fileOfFirst);
    EXPECT_EQ(journey.app()->workspace().fileOpenedAhead(), std::nullopt);
}

// A device whose stored session is gone (signed out elsewhere) opens the sign-in page
// on the signed-out file, though the last account's file was opened ahead.
TEST(StartJourney, WithoutTheStoredSessionTheFileOpenedAheadIsNotUsed)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    signedInYesterday(journey, credentials);
    const QList<QString> keys = credentials.entries().keys();
    for (const QString& key : keys)
        test::await(credentials.remove(key));

    ASSERT_TRUE(journey.beginApp()) << journey.reportedFailures().join('\n').toStdString();
    const std::optional<QString> ahead = journey.app()->workspace().fileOpenedAhead();
    ASSERT_TRUE(ahead.has_value());
    journey.waitFor(QStringLiteral("Войдите в аккаунт"));
    waitForTheStoredSession(journey);
    EXPECT_NE(journey.app()->workspace().session().file(), *ahead);
    EXPECT_EQ(journey.app()->workspace().accountId(), std::nullopt);
    EXPECT_FALSE(journey.isShown(kSampleProject));
}

// What the person does the moment the window is there is kept: a task added at once
// is shown, and it is still there at the next start.
TEST(StartJourney, ATaskAddedRightAfterTheStartIsKept)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    signedInYesterday(journey, credentials);

    const QString task = QStringLiteral("Позвонить в банк");
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    EXPECT_TRUE(journey.quickAdd(task));
    journey.goTo(QStringLiteral("/inbox"));
    EXPECT_TRUE(journey.waitFor(task));
    journey.quitApp();

    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.goTo(QStringLiteral("/inbox"));
    EXPECT_TRUE(journey.waitFor(task));
}

// A credential store that answers only after the wait (one that asks to be
// unlocked first) does not keep the app from showing up: the sign-in page comes
// first, and the account's pages replace it once the session is back.
TEST(StartJourney, ASlowCredentialStoreGetsTheSignInPageUntilTheSessionIsBack)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    signedInYesterday(journey, credentials);

    credentials.setReadDelay(3 * DesktopApp::kStoredSessionWait);
    ShownWidgets shown;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    EXPECT_FALSE(BackendClient::instance()->auth().isInitialized());
    journey.waitFor(QStringLiteral("Войдите в аккаунт"));
    journey.waitFor(kSampleProject);
    waitForTheStoredSession(journey);
    EXPECT_EQ(shown.windows, 2);
    EXPECT_EQ(shown.signInPages, 1);
}

// The tray, the hot key and the notification probe start on the first data frame of
// any window: when a slow credential store has the signed-out window replaced
// before it painted its data, they start on the account's window.
TEST(StartJourney, TheDesktopStartsOnTheNextWindowWhenTheFirstNeverPaintedItsData)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    signedInYesterday(journey, credentials);

    QApplication::setQuitOnLastWindowClosed(true);
    credentials.setReadDelay(3 * DesktopApp::kStoredSessionWait);
    FirstWindowNeverPaints unpainted;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.waitFor(kSampleProject);
    waitForTheStoredSession(journey);
    // Attached, a close decides between the tray and quitting itself.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::quitOnLastWindowClosed(); }, 20000))
        << "the desktop never started";
}

// Without a stored session the one window is the sign-in page, and signing in
// there still opens the account's pages.
TEST(StartJourney, WithoutAStoredSessionTheWindowOpensOnTheSignInPage)
{
    DeferredSecretStore credentials;
    JourneyHarness journey;
    journey.useCredentialStore(&credentials);
    ShownWidgets shown;
    ASSERT_TRUE(journey.startApp()) << journey.reportedFailures().join('\n').toStdString();
    journey.waitFor(QStringLiteral("Войдите в аккаунт"));
    waitForTheStoredSession(journey);
    EXPECT_EQ(shown.windows, 1);
    EXPECT_EQ(shown.signInPages, 1);

    journey.registerAndLand(kEmail, JourneyHarness::password());
    EXPECT_TRUE(journey.isShown(kSampleProject));
}

} // namespace

} // namespace korvane::test
