/*
 * Drives the real application window of a signed-in account and checks how it answers the person:
 * messages come as a snack, deletions ask in a confirmation dialog, and search opens the palette.
 * The fixture builds the app over a test database with sample data; the tests then act through
 * clicks, key presses and menu actions and find widgets by object name. Dialogs and deletions may
 * finish later, so those checks wait on the event loop instead of reading the result at once.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "database/daos/project_dao.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/navigation/application/app_router.h"
#include "features/shell/presentation/sidebar_nav_row.h"
#include "database/database_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/snack_bar.h"
#include "support/database_fixture.h"
#include "support/qt_printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace korvane {
namespace {

// Where a key press goes first: the focused widget, else the window.
QWidget* keyTarget(AppWindow& window)
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused : &window;
}

// The real window of a signed-in account with the sample workspace, at desktop size.
class WindowFeedbackTest : public test::DatabaseFixture
{
protected:
    // The sample data and both overrides are in place before the app is built from the scope, and
    // the user is signed in only once the app exists. The sidebar row the tests look for belongs
    // to a project inserted here.
    WindowFeedbackTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        data = insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        app->window().resize(1280, 800);
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
        app->startNavigationData();
        app->window().show();
        // QApplication::focusWidget() reports the focus of the active window only, so the focus
        // checks and keyTarget() depend on this call.
        QApplication::setActiveWindow(&app->window());
        QCoreApplication::processEvents();
    }

    // An empty string stands for "no snack", so a comparison with a real message fails cleanly
    // instead of reading through a null pointer.
    QString shownSnack() const
    {
        SnackBar* snack = AppSnack::current(&app->window());
        return snack ? snack->text() : QString();
    }

    // Opens the sidebar menu of the "Дом" project and picks `label`.
    void pickProjectMenuItem(const QString& label)
    {
        // The row's object name ends with the project's id, so the lookup works only while the
        // sidebar shows that project.
        auto* row = app->window().findChild<SidebarNavRow*>(QStringLiteral("sidebarRow:/projects/") + data.homeProjectId);
        ASSERT_NE(row, nullptr);
        Q_EMIT row->secondaryTapped(row->mapToGlobal(QPoint(10, 10)));
        QMenu* menu = nullptr;
        // An open menu is a window of its own, so the search goes over the top-level widgets. The
        // visibility check skips a closed menu of the same name, which matters when one test opens
        // the menu twice.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("projectActionsMenu") && top->isVisible())
                menu = qobject_cast<QMenu*>(top);
        }
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == label) {
                menu->close(); // a picked item closes the menu before it runs
                action->trigger();
                return;
            }
        }
        FAIL() << "no menu item " << label.toStdString();
    }

    // The confirmation now open, once it has shown.
    QWidget* shownConfirmation()
    {
        // The wait condition stores what it finds, so the dialog is returned as soon as it exists.
        // After 20 seconds without one the result is null, and callers must check it.
        QWidget* dialog = nullptr;
        // The caller checks what the wait ends with.
        static_cast<void>(QTest::qWaitFor([&] { return (dialog = confirmDialog()) != nullptr; }, 20000));
        return dialog;
    }

    bool confirmationGone()
    {
        return QTest::qWaitFor([this] { return confirmDialog() == nullptr; }, 20000);
    }

    // Looks the dialog up afresh on each call instead of keeping a pointer, because a closed
    // dialog may already be destroyed. Null means that none exists under the window.
    QWidget* confirmDialog() const { return app->window().findChild<QWidget*>(QStringLiteral("confirmDialog")); }

    // Reads the database and not the sidebar, so it tells whether the project is really gone.
    bool homeProjectExists() { return db().projectDao().findById(data.homeProjectId).has_value(); }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    ShellSampleData data;
    // Declared last and so destroyed first: the app is built from the scope and the gateway above,
    // which must outlive it.
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(WindowFeedbackTest, FeedbackIsASnackAndTheWindowNeverGrowsAStatusBar)
{
    // Taken before any message. A status bar would take its height from the central widget, so an
    // equal size at the end shows that nothing was added below it.
    const QSize before = app->window().centralWidget()->size();
    const QString messages[] = {QStringLiteral("Ссылка на проект скопирована"),
                                QStringLiteral("Не удалось сохранить изменения")};
    for (const QString& message : messages) {
        app->showMessage(message);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownSnack(), message);
    }
    pickProjectMenuItem(QStringLiteral("Ссылка для участников"));
    QCoreApplication::processEvents();
    // Only the start of the text is compared, so the rest of the message may change without
    // breaking this test.
    EXPECT_TRUE(shownSnack().startsWith(QStringLiteral("Ссылка скопирована"))) << shownSnack().toStdString();
    EXPECT_EQ(app->window().findChild<QStatusBar*>(), nullptr);
    EXPECT_EQ(app->window().centralWidget()->size(), before);
}

TEST_F(WindowFeedbackTest, DeletingAProjectAsksInTheKitDialogWhereEnterCancels)
{
    pickProjectMenuItem(QStringLiteral("Удалить"));
    QWidget* dialog = shownConfirmation();
    ASSERT_NE(dialog, nullptr);
    auto* confirm = dialog->findChild<AppButton*>(QStringLiteral("confirmButton"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("Удалить"));
    EXPECT_EQ(confirm->variant(), AppButtonVariant::Danger);
    // Enter answers the focused "Отмена".
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), QStringLiteral("cancelButton"));
    QTest::keyClick(focused, Qt::Key_Return);
    // The dialog must be gone before the project is looked up; otherwise the check could pass
    // merely because the question was still unanswered.
    ASSERT_TRUE(confirmationGone());
    EXPECT_TRUE(homeProjectExists());

    // The cancelled first round left the project and its sidebar row in place, so the same menu
    // can be opened again, this time to confirm.
    pickProjectMenuItem(QStringLiteral("Удалить"));
    dialog = shownConfirmation();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<AppButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
    // The deletion may end after the click returns, so the row is polled for up to 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !homeProjectExists(); }, 20000));
}

TEST_F(WindowFeedbackTest, TheWindowsOwnConfirmationFocusesCancel)
{
    // The question the selection bar asks waits for its answer; `respond` gives it.
    const auto ask = [&](std::function<void(QWidget* dialog)> respond) {
        // The answer is scheduled before the question is asked, because askToConfirm returns only
        // once it has one. The zero timer fires inside that wait, when the dialog can be found.
        QTimer::singleShot(0, &app->window(), [&, respond] {
            QWidget* dialog = shownConfirmation();
            if (!dialog) {
                ADD_FAILURE() << "no confirmation";
                return;
            }
            respond(dialog);
            // A wrong answer fails the test instead of leaving it waiting.
            if (!confirmationGone()) {
                ADD_FAILURE() << "the confirmation stayed open";
                if (QWidget* left = confirmDialog())
                    QTest::mouseClick(left->findChild<AppButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
            }
        });
        return askToConfirm(&app->window(), QStringLiteral("Удалить выбранные задачи?"),
                            QStringLiteral("Задачи будут удалены."), QStringLiteral("Удалить"));
    };
    QString focusedName;
    // Enter goes to whatever has the focus. A false result together with the recorded name shows
    // that the focused button was the cancelling one.
    EXPECT_FALSE(ask([&](QWidget*) {
        QWidget* focused = QApplication::focusWidget();
        focusedName = focused ? focused->objectName() : QString();
        if (focused)
            QTest::keyClick(focused, Qt::Key_Return);
    }));
    EXPECT_EQ(focusedName, QStringLiteral("cancelButton"));

    // Stays empty if the callback never gets a dialog, and an empty optional does not equal
    // Danger, so the check below cannot pass by accident.
    std::optional<AppButtonVariant> variant;
    EXPECT_TRUE(ask([&](QWidget* dialog) {
        auto* confirm = dialog->findChild<AppButton*>(QStringLiteral("confirmButton"));
        variant = confirm->variant();
        QTest::mouseClick(confirm, Qt::LeftButton);
    }));
    EXPECT_EQ(variant, AppButtonVariant::Danger);
}

// The search field and Ctrl+K once only said "not available yet"; they now open the
// palette, and never leave the place the person is at.
TEST_F(WindowFeedbackTest, SearchFieldAndCtrlKOpenThePalette)
{
    const struct
    {
        const char* name;
        std::function<void(AppWindow&)> use;
    } cases[] = {
        {"search field",
         [](AppWindow& w) { QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("sidebarSearch")), Qt::LeftButton); }},
        {"Ctrl+K", [](AppWindow& w) { QTest::keyClick(keyTarget(w), Qt::Key_K, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a known snack up first, so the later check compares against a text this test chose
        // unless the action replaces it.
        AppSnack::show(&app->window(), QStringLiteral("до нажатия"));
        c.use(app->window());
        QCoreApplication::processEvents();
        auto* palette = app->window().findChild<QWidget*>(QStringLiteral("commandPalette"));
        ASSERT_NE(palette, nullptr);
        // findChild also returns hidden widgets, so finding the palette is not enough; it must be
        // visible too.
        EXPECT_TRUE(palette->isVisible());
        EXPECT_NE(shownSnack(), KorvaneApp::notAvailableYetMessage());
        EXPECT_EQ(app->router().location(), QStringLiteral("/today"));
        QTest::keyClick(palette, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace korvane
