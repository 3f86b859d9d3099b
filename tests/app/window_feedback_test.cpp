#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "database/daos/project_dao.h"
#include "features/auth/presentation/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/shell/application/app_router.h"
#include "features/shell/presentation/sidebar_nav_row.h"
#include "shared/providers/database_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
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
        QApplication::setActiveWindow(&app->window());
        QCoreApplication::processEvents();
    }

    QString shownSnack() const
    {
        SnackBar* snack = AppSnack::current(&app->window());
        return snack ? snack->text() : QString();
    }

    // Opens the sidebar menu of the "Дом" project and picks `label`.
    void pickProjectMenuItem(const QString& label)
    {
        auto* row = app->window().findChild<SidebarNavRow*>(QStringLiteral("sidebarRow:/projects/") + data.homeProjectId);
        ASSERT_NE(row, nullptr);
        Q_EMIT row->secondaryTapped(row->mapToGlobal(QPoint(10, 10)));
        auto* menu = app->window().findChild<QMenu*>(QStringLiteral("projectMenu"));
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

    // Runs `answer` once the confirmation shows, while the menu action waits for it.
    void whenConfirmationShows(std::function<void(QWidget* dialog)> answer)
    {
        QTimer::singleShot(0, &app->window(), [this, answer] {
            QWidget* dialog = nullptr;
            QTest::qWaitFor([&] { return (dialog = confirmDialog()) != nullptr; }, 2000);
            answer(dialog);
            // A wrong answer must fail the test, not leave it waiting on the dialog.
            if (!QTest::qWaitFor([this] { return !confirmDialog(); }, 1000)) {
                QWidget* left = confirmDialog();
                ADD_FAILURE() << "the confirmation stayed open";
                QTest::mouseClick(left->findChild<AppButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
            }
        });
    }

    QWidget* confirmDialog() const { return app->window().findChild<QWidget*>(QStringLiteral("confirmDialog")); }

    bool homeProjectExists() { return db().projectDao().findById(data.homeProjectId).has_value(); }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    ShellSampleData data;
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(WindowFeedbackTest, FeedbackIsASnackAndTheWindowNeverGrowsAStatusBar)
{
    const QSize before = app->window().centralWidget()->size();
    pickProjectMenuItem(QStringLiteral("Скопировать ссылку"));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownSnack(), QStringLiteral("Ссылка на проект скопирована"));
    EXPECT_EQ(app->window().findChild<QStatusBar*>(), nullptr);
    EXPECT_EQ(app->window().centralWidget()->size(), before);
}

TEST_F(WindowFeedbackTest, DeletingAProjectAsksInTheKitDialogWhereEnterCancels)
{
    // Enter answers the focused "Отмена"; the confirm button wears the danger colour.
    QString focusedName;
    std::optional<AppButtonVariant> confirmVariant;
    whenConfirmationShows([&](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        if (auto* confirm = dialog->findChild<AppButton*>(QStringLiteral("confirmButton"))) {
            confirmVariant = confirm->variant();
            EXPECT_EQ(confirm->text(), QStringLiteral("Удалить"));
        }
        QWidget* focused = QApplication::focusWidget();
        focusedName = focused ? focused->objectName() : QString();
        QTest::keyClick(focused ? focused : dialog, Qt::Key_Return);
    });
    pickProjectMenuItem(QStringLiteral("Удалить"));
    EXPECT_EQ(focusedName, QStringLiteral("cancelButton"));
    EXPECT_EQ(confirmVariant, AppButtonVariant::Danger);
    EXPECT_TRUE(homeProjectExists());

    whenConfirmationShows([](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<AppButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
    });
    pickProjectMenuItem(QStringLiteral("Удалить"));
    EXPECT_FALSE(homeProjectExists());
}

TEST_F(WindowFeedbackTest, ControlsWithoutTheirScreenYetSaySoInASnack)
{
    const struct
    {
        const char* name;
        std::function<void(AppWindow&)> use;
    } cases[] = {
        {"add task button",
         [](AppWindow& w) { QTest::mouseClick(w.findChild<QAbstractButton*>(QStringLiteral("sidebarAddTask")), Qt::LeftButton); }},
        {"search field",
         [](AppWindow& w) { QTest::mouseClick(w.findChild<QWidget*>(QStringLiteral("sidebarSearch")), Qt::LeftButton); }},
        {"new project button",
         [](AppWindow& w) { QTest::mouseClick(w.findChild<QAbstractButton*>(QStringLiteral("sidebarNewProject")), Qt::LeftButton); }},
        {"templates row",
         [](AppWindow& w) { Q_EMIT w.findChild<SidebarNavRow*>(QStringLiteral("sidebarRow:/templates"))->tapped(); }},
        {"Ctrl+N", [](AppWindow& w) { QTest::keyClick(keyTarget(w), Qt::Key_N, Qt::ControlModifier); }},
        {"Ctrl+K", [](AppWindow& w) { QTest::keyClick(keyTarget(w), Qt::Key_K, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppSnack::show(&app->window(), QStringLiteral("до нажатия"));
        c.use(app->window());
        QCoreApplication::processEvents();
        EXPECT_EQ(shownSnack(), KorvaneApp::notAvailableYetMessage());
        EXPECT_EQ(app->router().location(), QStringLiteral("/today"));
    }
}

} // namespace
} // namespace korvane
