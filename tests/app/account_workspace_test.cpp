/*
 * Drives an AccountWorkspace through sign-ins, sign-outs and account switches, and checks which
 * database file, window and stored link texts each step leaves behind. The fixture supplies a fake
 * auth gateway; a change of its user, followed by a run of the event loop, makes the workspace
 * replace its session. References taken from workspace.session() therefore belong to one account's
 * stay, and the tests fetch the session again after each switch. Several tests prepare a file
 * through a short-lived session or a raw connection before the workspace opens it.
 */
#include "app/account_workspace.h"
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "database/daos/project_dao.h"
#include "database/migration/newer_schema_error.h"
#include "database/sqlite/connection.h"
#include "database/sqlite/statement.h"
#include "database/korvane_database.h"
#include "database/sync/sync_bucket_storage.h"
#include "database/sync/sync_database.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/auth/presentation/login_screen.h"
#include "features/invites/application/link_secret_store.h"
#include "features/invites/presentation/join_project_screen.h"
#include "features/settings/application/settings_repository.h"
#include "features/navigation/application/app_router.h"
#include "features/sync/domain/power_sync_schema.h"
#include "shared/backend/in_memory_secret_store.h"
#include "shared/widgets/auth_field.h"
#include "support/await_task.h"
#include "support/temp_database.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class AccountWorkspaceTest : public ::testing::Test
{
protected:
    // The callback captures the fixture and uses auth, secrets and actions. They are declared
    // before workspace, so they are built earlier and outlive it.
    AccountWorkspaceTest()
        : workspace(dir.path(), [this](AccountSession& session) { build(session); })
    {
    }

    // The body runs before any member is destroyed, so the sign-out happens while the workspace
    // and its callback's data still exist.
    ~AccountWorkspaceTest() override { auth.setUser(std::nullopt); }

    // Fits out a session the workspace has made. The doubles belong to the fixture, so secrets
    // stored under one session are still there in the next.
    void build(AccountSession& session)
    {
        session.scope().overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        session.scope().overrideWithValue(secretStoreProvider, static_cast<SecretStore*>(&secrets));
        KorvaneAppOptions options;
        options.runSideJobs = false;
        session.auth = &auth;
        // The session takes ownership of the app through keep(); session.app is just a pointer to
        // it.
        session.app = &session.keep(std::make_unique<KorvaneApp>(session.scope(), auth, nullptr, options));
    }

    void signIn(const QString& id)
    {
        auth.setUser(SignedInUser{id, id + QStringLiteral("@example.ru")});
        // The switch of session needs the event loop to run; without this the tests would still
        // read the previous one.
        QCoreApplication::processEvents();
    }

    void signOut()
    {
        auth.setUser(std::nullopt);
        QCoreApplication::processEvents();
    }

    bool hasProject(const QString& id) { return workspace.session().database().projectDao().findById(id).has_value(); }

    // A link text kept for `userId` as the link controllers keep it.
    void keepLinkText(const QString& userId, const QString& linkId)
    {
        SettingsRepository settings(workspace.session().database());
        // The user id is passed in rather than taken from the gateway, so a test can store a text
        // for an account that is not signed in.
        LinkSecretStore store(secrets, settings, [userId] { return std::optional<QString>(userId); });
        test::await(store.remember(linkId, QStringLiteral("https://app.korvane.app/guest#share=") + linkId));
    }

    // Reads through a fresh store, so the answer comes from the kept secrets and settings; nullopt
    // means there is no text for that user and link.
    std::optional<QString> linkText(const QString& userId, const QString& linkId)
    {
        SettingsRepository settings(workspace.session().database());
        LinkSecretStore store(secrets, settings, [userId] { return std::optional<QString>(userId); });
        return test::await(store.read(linkId));
    }

    InMemorySecretStore secrets;
    test::TempDatabaseDir dir;
    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    FixedAuthGateway auth;
    AccountWorkspace workspace;
};

// The id of a project created in the first account's file serves as the marker: it must be missing
// signed out and for user-b, and be back when user-a returns.
TEST_F(AccountWorkspaceTest, EachAccountSeesOnlyItsOwnFile)
{
    workspace.open(std::nullopt);
    // dir.path() is the signed-out database file itself, not a folder.
    EXPECT_EQ(workspace.session().file(), dir.path());
    EXPECT_NE(workspace.session().app->window().findChild<LoginScreen*>(), nullptr);

    signIn(QStringLiteral("user-a"));
    ASSERT_EQ(workspace.accountId(), QStringLiteral("user-a"));
    EXPECT_NE(workspace.session().file(), dir.path());
    EXPECT_TRUE(workspace.session().app->window().isShowingShell());
    const QString projectOfA = insertShellSampleData(workspace.session().database(), QStringLiteral("user-a"),
                                                     QDateTime::currentDateTime())
                                   .homeProjectId;

    signOut();
    EXPECT_EQ(workspace.accountId(), std::nullopt);
    EXPECT_EQ(workspace.session().file(), dir.path());
    EXPECT_FALSE(hasProject(projectOfA));
    EXPECT_FALSE(workspace.session().app->window().isShowingShell());

    signIn(QStringLiteral("user-b"));
    EXPECT_EQ(workspace.accountId(), QStringLiteral("user-b"));
    EXPECT_FALSE(hasProject(projectOfA));

    signOut();
    signIn(QStringLiteral("user-a"));
    EXPECT_TRUE(hasProject(projectOfA));
}

// A file opened ahead serves the window of its own account, rows and all; the window
// of anyone else gets that person's file, and the one opened ahead is closed first.
// Nothing is opened ahead for an account without a file yet.
TEST_F(AccountWorkspaceTest, AFileOpenedAheadServesOnlyItsOwnAccount)
{
    const QString fileOfA = AccountWorkspace::fileFor(dir.path(), QStringLiteral("user-a"));
    QString projectOfA;
    {
        // The inner scope closes this session before a workspace opens the same file.
        AccountSession earlierRun(fileOfA);
        projectOfA = insertShellSampleData(earlierRun.database(), QStringLiteral("user-a"), QDateTime::currentDateTime())
                         .homeProjectId;
    }
    struct Case
    {
        const char* name;
        std::optional<QString> opened;
        QString expectedFile;
        bool seesProjectOfA;
    };
    const QList<Case> cases{
        {"the account opened ahead", QStringLiteral("user-a"), fileOfA, true},
        {"another account", QStringLiteral("user-b"), AccountWorkspace::fileFor(dir.path(), QStringLiteral("user-b")), false},
        {"nobody signed in", std::nullopt, dir.path(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own workspace, so a file opened ahead in one cannot carry over to
        // the next.
        AccountWorkspace ahead(dir.path(), [this](AccountSession& session) { build(session); });
        ahead.openAhead(QStringLiteral("user-a"));
        EXPECT_EQ(ahead.fileOpenedAhead(), fileOfA);
        ahead.open(c.opened);
        // Holds in all three cases: the file is either in use by now or closed.
        EXPECT_EQ(ahead.fileOpenedAhead(), std::nullopt);
        EXPECT_EQ(ahead.session().file(), c.expectedFile);
        EXPECT_EQ(ahead.session().database().projectDao().findById(projectOfA).has_value(), c.seesProjectOfA);
    }

    AccountWorkspace noFileYet(dir.path(), [this](AccountSession& session) { build(session); });
    // user-c has had no session in this folder, so there is nothing to open, and asking must not
    // create the file either.
    noFileYet.openAhead(QStringLiteral("user-c"));
    EXPECT_EQ(noFileYet.fileOpenedAhead(), std::nullopt);
    EXPECT_FALSE(QFile::exists(AccountWorkspace::fileFor(dir.path(), QStringLiteral("user-c"))));
}

// Signing out builds the sign-in page once, in the signed-out window: the window
// being replaced does not show one first, so what is typed at once is never lost to
// a rebuild.
TEST_F(AccountWorkspaceTest, TheSignInPageAfterSignOutIsBuiltOnceAndKeepsWhatIsTyped)
{
    workspace.open(std::nullopt);
    signIn(QStringLiteral("user-a"));
    ASSERT_EQ(workspace.accountId(), QStringLiteral("user-a"));
    QStringList oldWindowWent;
    AppRouter& oldRouter = workspace.session().app->router();
    // The old router is also the context object, so the connection ends with it and the lambda
    // never reads a destroyed router.
    QObject::connect(&oldRouter, &AppRouter::locationChanged, &oldRouter,
                     [&] { oldWindowWent << oldRouter.path(); });

    auth.setUser(std::nullopt);
    test::drainEvents();
    EXPECT_TRUE(oldWindowWent.isEmpty()) << oldWindowWent.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(workspace.accountId(), std::nullopt);
    // The pointer turns null if this page is destroyed, which is how a rebuild would show up
    // below.
    QPointer<LoginScreen> login = workspace.session().app->window().findChild<LoginScreen*>();
    ASSERT_TRUE(login);
    login->emailField()->setText(QStringLiteral("anna@example.ru"));
    login->passwordField()->setText(QStringLiteral("секрет"));

    test::drainEvents();
    // Objects given to deleteLater() may survive ordinary event processing, so their deletion is
    // forced here; otherwise a page about to go would still look alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(login.isNull());
    EXPECT_EQ(workspace.session().app->window().findChild<LoginScreen*>(), login.data());
    EXPECT_EQ(login->emailField()->text(), QStringLiteral("anna@example.ru"));
    EXPECT_EQ(login->passwordField()->text(), QStringLiteral("секрет"));
}

TEST_F(AccountWorkspaceTest, TheSharedFileGoesOnlyToTheAccountThatSyncedIt)
{
    QString project;
    {
        AccountSession shared(dir.path());
        project = insertShellSampleData(shared.database(), QStringLiteral("user-a"), QDateTime::currentDateTime())
                      .homeProjectId;
        // This mark, not the rows, ties the signed-out file to user-a.
        SyncBucketStorage(shared.syncDatabase()).setAccountId(QStringLiteral("user-a"));
    }

    // The wrong account comes first, to show that its visit neither takes the file nor spoils it
    // for the owner.
    workspace.open(QStringLiteral("user-b"));
    EXPECT_FALSE(hasProject(project));
    EXPECT_TRUE(QFile::exists(dir.path()));

    workspace.open(QStringLiteral("user-a"));
    EXPECT_TRUE(hasProject(project));
    EXPECT_FALSE(QFile::exists(dir.path())); // taken over, not copied

    // The old file has moved to user-a, so signing out starts without the project.
    workspace.open(std::nullopt);
    EXPECT_FALSE(hasProject(project));
}

// Reading who synced the signed-out file opens it with the sync layer, which
// writes: a newer version's file must be refused before that, and left as it was.
TEST_F(AccountWorkspaceTest, ANewerVersionsSignedOutFileIsRefusedUntouched)
{
    {
        AccountSession shared(dir.path());
        SyncBucketStorage(shared.syncDatabase()).setAccountId(QStringLiteral("user-a"));
    }
    {
        Connection raw(dir.path());
        // Leaving WAL mode puts the whole database into one file, so comparing its bytes misses
        // nothing, and a -wal file found later must come from the refused open.
        raw.execute(QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA user_version = 25;"));
    }
    const auto bytes = [&] {
        QFile file(dir.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    // A failed read gives an empty array, and two of those would compare equal; this rules that
    // out.
    ASSERT_FALSE(before.isEmpty());

    EXPECT_THROW(workspace.open(QStringLiteral("user-a")), NewerSchemaError);
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("-wal")));
}

// Signing out when the signed-out file cannot be opened leaves no window on the
// account's data: the old window goes and the app ends rather than keep showing it.
TEST_F(AccountWorkspaceTest, ASignOutToAFileThatWillNotOpenLeavesNoWindowOnTheAccount)
{
    workspace.open(std::nullopt);
    signIn(QStringLiteral("user-a"));
    ASSERT_EQ(workspace.accountId(), QStringLiteral("user-a"));
    // Held weakly, so the test can see the window's destruction without touching it afterwards.
    const QPointer<QWidget> accountWindow = &workspace.session().app->window();
    QSignalSpy unusable(&workspace, &AccountWorkspace::unusable);
    {
        Connection raw(dir.path());
        // The account's window works on its own file, so raising the version here goes unnoticed
        // until the sign-out tries to open this one.
        raw.execute(QStringLiteral("PRAGMA user_version = 25;"));
    }

    signOut();
    QCoreApplication::processEvents();
    EXPECT_TRUE(accountWindow.isNull());
    EXPECT_FALSE(workspace.hasSession());
    EXPECT_EQ(unusable.count(), 1);
}

// Whether a dialog asking `title` has been made (and, if asked, is on screen).
bool questionAsked(const QString& title, bool onScreen)
{
    // Goes through hidden widgets as well, which lets a caller tell a dialog that was never made
    // from one that is not visible yet.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->text() == title && (!onScreen || label->isVisible()))
            return true;
    }
    return false;
}

// Habits an older version left in the signed-out file are offered to the account
// that signs in, once its window shows its data: the old file is not read before
// that frame.
TEST_F(AccountWorkspaceTest, OldHabitsAreOfferedOnceTheWindowShowsItsData)
{
    workspace.open(std::nullopt);
    {
        Connection legacy(dir.path());
        // Writes one habit and no entries straight into the signed-out file, beside the session
        // that has it open.
        legacy.execute(QStringLiteral(
            "CREATE TABLE habits_backup_v18 (id TEXT, name TEXT, question TEXT, color TEXT, type INTEGER, unit TEXT, "
            "target REAL, target_type INTEGER, freq_numerator INTEGER, freq_denominator INTEGER, reminder_minutes INTEGER, "
            "notes TEXT, sort_order INTEGER, is_archived INTEGER);"
            "CREATE TABLE habit_entries_backup_v18 (habit_id TEXT, date_key INTEGER, value REAL);"
            "INSERT INTO habits_backup_v18 VALUES ('run', 'Бег', '', '#FF0000', 1, 'км', 5, 0, 1, 1, NULL, '', 0, 0);"));
    }
    const QString question = QStringLiteral("Перенести старые привычки?");

    signIn(QStringLiteral("user-a"));
    AppWindow& window = workspace.session().app->window();
    test::drainEvents();
    // The window has not been shown yet, so the question must not exist even as a hidden widget.
    EXPECT_FALSE(questionAsked(question, false));

    window.show();
    // Waits for the first frame with data, for at most 10 seconds, and stops the test there if
    // none comes, since the question depends on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.hasPaintedData(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return questionAsked(question, true); }, 10000));
}

TEST_F(AccountWorkspaceTest, SigningOutRemovesTheAccountsLinkTexts)
{
    workspace.open(std::nullopt);
    signIn(QStringLiteral("user-a"));
    keepLinkText(QStringLiteral("user-a"), QStringLiteral("g1"));
    // A text of an account that is not signed in acts as the control: the clean-up must go by
    // user, not empty the store.
    keepLinkText(QStringLiteral("user-b"), QStringLiteral("g2"));
    ASSERT_TRUE(linkText(QStringLiteral("user-a"), QStringLiteral("g1")));

    signOut();
    EXPECT_EQ(linkText(QStringLiteral("user-a"), QStringLiteral("g1")), std::nullopt);
    EXPECT_TRUE(linkText(QStringLiteral("user-b"), QStringLiteral("g2"))); // another account's stay

    // Switching straight to another account signs the first one out too.
    signIn(QStringLiteral("user-b"));
    keepLinkText(QStringLiteral("user-b"), QStringLiteral("g3"));
    // No signed-out step lies between the two accounts here, so the clean-up has to happen on the
    // change of user itself.
    signIn(QStringLiteral("user-a"));
    EXPECT_EQ(linkText(QStringLiteral("user-b"), QStringLiteral("g3")), std::nullopt);
}

TEST_F(AccountWorkspaceTest, AJoinLinkOpenedSignedOutJoinsAfterSignIn)
{
    workspace.open(std::nullopt);
    // The invite sits in the URL fragment, so the fragment has to survive the detour to the login
    // page as well as the path.
    workspace.session().app->router().go(QStringLiteral("https://korvane.app/join#invite=tok-1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(workspace.session().app->router().path(), QStringLiteral("/auth/login"));
    EXPECT_NE(workspace.session().app->window().findChild<LoginScreen*>(), nullptr);

    signIn(QStringLiteral("user-a"));
    ASSERT_EQ(workspace.accountId(), QStringLiteral("user-a"));
    // Signing in brought a new session with its own router, so the link must have been handed over
    // from the signed-out one.
    const QUrl opened = workspace.session().app->router().currentUrl();
    EXPECT_EQ(opened.path(), QStringLiteral("/join"));
    EXPECT_EQ(opened.fragment(), QStringLiteral("invite=tok-1"));
    EXPECT_NE(workspace.session().app->window().findChild<JoinProjectScreen*>(), nullptr);
}

} // namespace
} // namespace korvane
