/*
 * Drives the whole app through its router, window, shortcuts and settings, and checks what the
 * user would see. The fixture builds one signed-out app over a test database with fake account
 * actions, and signIn() moves it into the shell. Tests then change a route, a setting or the
 * window size, let the event loop run and read back the location, the widgets or the stored rows.
 * Widgets are looked up by type or object name, so those names are part of what the tests rely on.
 * Where a check follows an action without running events, the effect has to be immediate.
 */
#include "app/app_shell.h"
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "features/navigation/application/app_router.h"
#include "features/navigation/application/mobile_nav_history.h"
#include "features/shell/application/sidebar_rename_request.h"
#include "features/shell/presentation/desktop_sidebar.h"
#include "features/shell/presentation/sidebar_nav_row.h"
#include "database/daos/task_dao.h"
#include "features/settings/application/settings_repository.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/adaptive_modal.h"
#include "shared/widgets/overlay_registry.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "database/database_providers.h"
#include "app/shell_sample_data.h"
#include "features/search/domain/recent_views.h"
#include "features/auth/application/account_actions_provider.h"
#include "shared/widgets/auth_field.h"
#include "features/auth/presentation/auth_page.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/verify_email_screen.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "support/database_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

namespace korvane {
namespace {

class KorvaneAppTest : public test::DatabaseFixture
{
protected:
    // The window is sized but not shown, and no user is set. Tests that need a visible window or
    // the shell call show() or signIn() themselves. There is no sync connection and side jobs are
    // off, so neither changes the data behind a test.
    KorvaneAppTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        app->window().resize(1280, 800);
    }

    void signIn()
    {
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
        QCoreApplication::processEvents();
    }

    // Gives null when the sidebar has no row for the route. The row is looked up afresh on each
    // call, so a rebuilt sidebar does not leave a stale pointer behind.
    SidebarNavRow* row(const QString& route)
    {
        return app->window().findChild<SidebarNavRow*>(QStringLiteral("sidebarRow:") + route);
    }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    // Declared last so that it is destroyed first, while the scope and the gateway it was built
    // with still exist.
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(KorvaneAppTest, SignedOutShowsSignInAndSigningInOpensTodayWithCounts)
{
    insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    EXPECT_FALSE(app->window().isShowingShell());
    EXPECT_NE(app->window().findChild<LoginScreen*>(), nullptr);

    signIn();
    EXPECT_EQ(app->router().location(), QStringLiteral("/today"));
    EXPECT_TRUE(app->window().isShowingShell());
    // The shell exists here but the window has not been shown, so an empty count means not read
    // yet, which differs from zero.
    EXPECT_FALSE(row(QStringLiteral("/today"))->item().count.has_value()); // nothing read before the first frame
    app->window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(QStringLiteral("/today"))->item().count.has_value(); }, 20000));
    ASSERT_NE(row(QStringLiteral("/today")), nullptr);
    EXPECT_TRUE(row(QStringLiteral("/today"))->isSelected());
    EXPECT_EQ(row(QStringLiteral("/today"))->item().count, 3); // two today, one overdue
    EXPECT_EQ(row(QStringLiteral("/inbox"))->item().count, 3);
    EXPECT_EQ(row(QStringLiteral("/assigned"))->item().count, 5);
    EXPECT_FALSE(row(QStringLiteral("/habits"))->item().count.has_value());
}

TEST_F(KorvaneAppTest, AccountRoutesShowTheirScreensAndFollowTheirNavigation)
{
    // The query is percent-encoded: %40 stands for @ and %2F for a slash, so the field must show
    // the decoded address.
    app->router().go(QStringLiteral("/auth/verify?email=anna%40example.ru&next=%2Fupcoming"));
    auto* verify = app->window().findChild<VerifyEmailScreen*>();
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(verify->emailField()->text(), QStringLiteral("anna@example.ru"));

    const struct
    {
        const char* location;
        // The meta-object gives class names with their namespace, so the expected names carry it
        // too.
        const char* className;
    } cases[] = {{"/auth/login", "korvane::LoginScreen"},
                 {"/auth/register", "korvane::RegisterScreen"},
                 {"/auth/forgot", "korvane::ForgotPasswordScreen"},
                 {"/auth/reset?email=a%40b.ru", "korvane::ResetPasswordScreen"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        app->router().go(QString::fromLatin1(c.location));
        QCoreApplication::processEvents();
        EXPECT_FALSE(app->window().isShowingShell());
        // A page released with deleteLater() stays a child of the window, since processEvents()
        // does not carry out deferred deletes here. Sending them by hand leaves just the current
        // page for the count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto pages = app->window().findChildren<AuthPage*>();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_STREQ(pages.first()->metaObject()->className(), c.className);
    }

    // A screen's request to move on goes through the router.
    app->router().go(QStringLiteral("/auth/login"));
    auto* login = app->window().findChild<LoginScreen*>();
    ASSERT_NE(login, nullptr);
    // Emitting the screen's own signal replaces a click on its link, so the test covers the
    // connection to the router and not the button.
    Q_EMIT login->navigationRequested(QStringLiteral("/auth/forgot"));
    QCoreApplication::processEvents();
    EXPECT_EQ(app->router().location(), QStringLiteral("/auth/forgot"));
}

TEST_F(KorvaneAppTest, VisitedPagesBecomeRecentViews)
{
    signIn();
    app->router().go(QStringLiteral("/upcoming"));
    QCoreApplication::processEvents();
    // Read back through a new repository, so the visit must have reached the database and not just
    // memory.
    const QStringList views = decodeRecentViews(SettingsRepository(db()).readValue(kRecentViewsKey));
    EXPECT_TRUE(views.contains(QStringLiteral("/upcoming"))) << views.join(u',').toStdString();
}

TEST_F(KorvaneAppTest, OnlyTheFirstWindowOfTheProcessFadesIn)
{
    app->window().show();
    // If an earlier test in the same process already showed a window, this one is opaque at once.
    // The wait covers both cases, and after it the first fade is surely used up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->window().windowOpacity() == 1.0; }, 20000));

    KorvaneAppOptions options;
    options.runSideJobs = false;
    KorvaneApp second(scope, auth, nullptr, options);
    second.window().show();
    // Checked right after show() with no events run, so even a short fade would be caught.
    EXPECT_EQ(second.window().windowOpacity(), 1.0);
}

TEST_F(KorvaneAppTest, LayoutFollowsTheWidth)
{
    signIn();
    AppWindow& window = app->window();
    window.show();
    const struct
    {
        int width;
        bool desktop;
        int sidebar;
    } cases[] = {{1280, true, 300}, {1000, true, 300}, {999, true, 252}, {700, true, 252}, {699, false, 0}};
    // The widths sit on both sides of each limit: 1000 still has the 300 pixel sidebar and 999 the
    // 252 one, while 700 is still desktop and 699 is not. The sidebar is not measured in the
    // narrow layout, so its 0 is just a filler.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 800);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.shell()->isDesktopLayout(), c.desktop);
        if (c.desktop) {
            EXPECT_EQ(window.shell()->sidebar()->width(), c.sidebar);
        }
    }
    window.resize(1100, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("desktopScreenHost"))->layout()->contentsMargins().left(), 48);
}

// Going to another page, the new screen takes the whole host at once: the page it
// replaces leaves the layout before it is freed, so it never pushes the new one down.
TEST_F(KorvaneAppTest, ANewPageFillsTheHostBeforeTheOldOneIsFreed)
{
    signIn();
    AppWindow& window = app->window();
    window.show();
    QCoreApplication::processEvents();
    auto* host = window.findChild<QWidget*>(QStringLiteral("desktopScreenHost"));
    ASSERT_NE(host, nullptr);
    // Signing in leaves the app on /today, so each step here goes to a page other than the current
    // one and really replaces it.
    for (const char* location : {"/inbox", "/upcoming", "/today"}) {
        SCOPED_TRACE(location);
        app->router().go(QString::fromLatin1(location));
        host->layout()->activate(); // laid out as the next frame would, old page not freed yet
        // A count of two would mean that the old page still has a place in the layout and takes
        // part of the height.
        ASSERT_EQ(host->layout()->count(), 1);
        QWidget* screen = host->layout()->itemAt(0)->widget();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->geometry().top(), 0);
        EXPECT_EQ(screen->height(), host->height());
    }
}

TEST_F(KorvaneAppTest, TheHiddenLayoutDoesNotHoldANarrowWindowWide)
{
    signIn();
    AppWindow& window = app->window();
    window.show();
    window.resize(390, 800);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.shell()->isDesktopLayout());
    // Something wide in the hidden desktop face, as a screen too wide for a phone would be.
    auto* host = window.findChild<QWidget*>(QStringLiteral("desktopScreenHost"));
    ASSERT_TRUE(host);
    auto* wide = new QWidget(host);
    // 600 is more than the window's 390, so if the hidden face counted towards the minimum size,
    // the window could not stay this narrow.
    wide->setMinimumWidth(600);
    host->layout()->addWidget(wide);
    QCoreApplication::processEvents();
    EXPECT_LE(window.shell()->minimumSizeHint().width(), 390);
    EXPECT_EQ(window.width(), 390);
    window.resize(1280, 800);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.shell()->isDesktopLayout());
    // The same widget now sits in the visible face. Without this check, ignoring the minimum size
    // of both faces would pass as well.
    EXPECT_GE(window.shell()->minimumSizeHint().width(), 600) << "the shown face still counts";
}

TEST_F(KorvaneAppTest, RenameShortcutOnAProjectPageOpensTheSidebarField)
{
    const auto data = insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    signIn();
    app->startNavigationData();
    app->window().show();
    QCoreApplication::processEvents();
    app->router().go(QStringLiteral("/projects/") + data.homeProjectId + QStringLiteral("/guest"));
    QCoreApplication::processEvents();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // key press below needs a real target.
    QApplication::setActiveWindow(&app->window());
    app->window().setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCoreApplication::processEvents();
    // The request holds a project id just until the sidebar row takes it and opens its field, so
    // an empty request together with a visible field means the hand-over is complete.
    EXPECT_FALSE(app->renameRequest().projectId().has_value()); // consumed by the row
    auto* field = app->window().findChild<QLineEdit*>(QStringLiteral("sidebarRenameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("Дом"));

    app->router().go(QStringLiteral("/today"));
    // Off a project page there is nothing to rename, so the shortcut must leave no request behind
    // that a row could pick up later.
    app->triggerShortcut(ShellIntent::RenameProject);
    EXPECT_FALSE(app->renameRequest().projectId().has_value());
}

TEST_F(KorvaneAppTest, MouseBackAndForwardWalkTheHistory)
{
    signIn();
    app->window().show();
    AppRouter& router = app->router();
    router.go(QStringLiteral("/inbox"));
    QCoreApplication::processEvents();
    // The history is now /today from signing in, then /inbox, with the task pushed on top. Back
    // therefore leads to /inbox and then /today, and forward returns to /inbox.
    router.push(QStringLiteral("/task/t1"));
    QCoreApplication::processEvents();
    QWidget* target = app->window().shell();
    QTest::mousePress(target, Qt::BackButton);
    EXPECT_EQ(router.location(), QStringLiteral("/inbox")); // the pushed task is popped first
    QCoreApplication::processEvents();
    QTest::mousePress(target, Qt::BackButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(router.location(), QStringLiteral("/today"));
    QTest::mousePress(target, Qt::ForwardButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(router.location(), QStringLiteral("/inbox"));
}

TEST_F(KorvaneAppTest, AThemeChangeRebuildsTheScreensAndKeepsTheLocation)
{
    signIn();
    // Starting from dark makes the later switch to light a real change. The shell is noted only
    // after the dark theme has been handled, so that a rebuild for it is not mistaken for the one
    // under test.
    SettingsRepository(db()).setThemeMode(AppThemeMode::Dark);
    QCoreApplication::processEvents();
    app->router().go(QStringLiteral("/inbox"));
    AppShell* before = app->window().shell();
    SettingsRepository(db()).setThemeMode(AppThemeMode::Light);
    // The old shell may already be freed here, so its pointer is just compared and never followed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->window().shell() != before; }, 20000));
    EXPECT_FALSE(AppColors::isDark());
    EXPECT_EQ(app->router().location(), QStringLiteral("/inbox"));
    EXPECT_TRUE(app->window().isShowingShell());

    before = app->window().shell();
    SettingsRepository(db()).setSyncPaused(true); // not a theme change
    // Two rounds, so that work queued by the first round also gets its chance to rebuild the shell
    // before the check that it did not.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(app->window().shell(), before);
}

TEST_F(KorvaneAppTest, TheSystemThemeFollowsTheDesktopAndAFixedOneDoesNot)
{
    signIn();
    SettingsRepository(db()).setThemeMode(AppThemeMode::System);
    QCoreApplication::processEvents();
    app->setSystemPrefersDark(false);
    EXPECT_FALSE(AppColors::isDark());
    // Both values are tried, since one alone could match the colours already in use by chance.
    app->setSystemPrefersDark(true);
    EXPECT_TRUE(AppColors::isDark());

    SettingsRepository(db()).setThemeMode(AppThemeMode::Light);
    // The colours are dark from the step above, so this wait ends only once the stored light mode
    // has been applied. The desktop's wish for dark is then sent again and must change nothing.
    EXPECT_TRUE(QTest::qWaitFor([] { return !AppColors::isDark(); }, 20000));
    app->setSystemPrefersDark(true);
    EXPECT_FALSE(AppColors::isDark());
}

TEST_F(KorvaneAppTest, AnExternalLinkClosesOpenSheetsBeforeOpening)
{
    signIn();
    app->window().show();
    showAdaptiveModal(&app->window(), [](ModalRoute&) { return new QLabel(QStringLiteral("Форма")); });
    QCoreApplication::processEvents();
    // Makes sure the sheet is really open, otherwise the zero below would prove nothing.
    ASSERT_EQ(OverlayRegistry::instance().openCount(), 1);
    app->openExternalLink(QStringLiteral("korvane://inbox"));
    QCoreApplication::processEvents();
    EXPECT_EQ(OverlayRegistry::instance().openCount(), 0);
    EXPECT_EQ(app->router().location(), QStringLiteral("/inbox"));
}

TEST_F(KorvaneAppTest, TaskShortcutsActOnTheSelectionOrTheFocusedTask)
{
    insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    signIn();
    // Sorting by title gives the sample tasks a fixed order, so the indexes below mean the same
    // tasks on each run.
    const QList<TaskEntry> open = db().select(db().tasks(), QStringLiteral("ORDER BY title"));
    ASSERT_GE(open.size(), 3);
    auto focus = scope.read(taskKeyboardFocusProvider);
    focus->setVisibleTasks({open[0].id, open[1].id});
    focus->setActive(open[0].id);

    // With nothing selected the shortcut acts on the focused task alone. The second task is
    // visible too and must keep its priority of 4.
    app->triggerShortcut(ShellIntent::Priority1);
    EXPECT_EQ(db().taskDao().findById(open[0].id)->priority, 1);
    EXPECT_EQ(db().taskDao().findById(open[1].id)->priority, 4);

    auto selection = scope.read(selectedTaskIdsProvider);
    // Two other tasks are selected while the first keeps the keyboard focus. The selection wins,
    // so both of them get priority 2.
    selection->toggle(open[1].id);
    selection->toggle(open[2].id);
    app->triggerShortcut(ShellIntent::Priority2);
    EXPECT_EQ(db().taskDao().findById(open[1].id)->priority, 2);
    EXPECT_EQ(db().taskDao().findById(open[2].id)->priority, 2);
    app->triggerShortcut(ShellIntent::OpenTask); // two selected: nothing opens
    EXPECT_EQ(app->router().location(), QStringLiteral("/today"));

    // A second toggle takes the task out again and leaves one selected. That one opens, not the
    // focused first task, and opening it also clears the selection.
    selection->toggle(open[2].id);
    app->triggerShortcut(ShellIntent::OpenTask);
    EXPECT_EQ(app->router().location(), QStringLiteral("/task/") + open[1].id);
    EXPECT_TRUE(selection->ids().isEmpty());
}

// A link handed over by a later start brings the window back, even from the dock.
TEST_F(KorvaneAppTest, AHandedOverLinkBringsTheWindowToTheFront)
{
    signIn();
    app->window().showMinimized();
    QCoreApplication::processEvents();
    app->openExternalLink(QStringLiteral("/upcoming"));
    EXPECT_FALSE(app->window().isMinimized());
    EXPECT_TRUE(app->window().isVisible());
    EXPECT_EQ(app->router().location(), QStringLiteral("/upcoming"));
}

// The account pages take the keyboard as they open: typing lands in their first
// field and Enter moves on through the form to sending it.
TEST_F(KorvaneAppTest, TheKeyboardWorksOnTheAccountPagesFromTheStart)
{
    struct Case
    {
        const char* location;
        QStringList typed; // each followed by Enter
        // The entry the fake records: the method's name, a colon and the arguments joined by
        // commas. It shows that the typed text reached the right argument.
        QString call;
    };
    const Case cases[] = {
        {"/auth/login", {QStringLiteral("anna@example.ru"), QStringLiteral("secret pw")},
         QStringLiteral("signIn:anna@example.ru,secret pw,1")},
        {"/auth/register", {QStringLiteral("anna@example.ru"), QStringLiteral("long password")},
         QStringLiteral("signUp:anna@example.ru,long password")},
        {"/auth/verify?email=anna%40example.ru", {QStringLiteral("123456")},
         QStringLiteral("verifySignup:anna@example.ru,123456")},
    };
    app->window().show();
    // Key events are sent to the window's focus widget, so the window has to be shown and active
    // before the first page opens and claims the focus.
    QApplication::setActiveWindow(&app->window());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // Entries from the page before are dropped, so each case can pass only on its own call.
        actions->calls.clear();
        app->router().go(QString::fromLatin1(c.location));
        QCoreApplication::processEvents();
        for (const QString& text : c.typed) {
            // Asked again for each text, because Enter moves the focus. On the sign-in page the
            // first Enter leads from the address to the password and the second sends the form. No
            // field is clicked or focused by the test itself.
            QWidget* focused = app->window().focusWidget();
            ASSERT_NE(qobject_cast<QLineEdit*>(focused), nullptr);
            QTest::keyClicks(focused, text);
            QTest::keyClick(focused, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(actions->calls.contains(c.call)) << actions->calls.join(QLatin1Char(';')).toStdString();
    }
}

} // namespace
} // namespace korvane
