/*
 * Opens the app window on sample data and drives it through its router and through mouse clicks.
 * One test goes to five routes and checks the object name of the page that becomes visible; the
 * other clicks a list row and expects the task editor without a change of location. Pages appear
 * some time after a navigation, so both look the visible page up again on each poll.
 */
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/application/task_edit_session.h"
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/navigation/application/app_router.h"
#include "features/tasks/presentation/task_list_model.h"
#include "features/tasks/presentation/task_list_view.h"
#include "features/task_views/presentation/task_page.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

#include <QApplication>
#include <QTest>

namespace korvane {
namespace {

// The task screens as the window builds them: each route shows its screen, and a
// click on a row opens the task through the window's router.
class TaskRoutesTest : public test::DatabaseFixture
{
protected:
    TaskRoutesTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        // The rows are in the database before the app is built, with the real current time as
        // their reference.
        insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        app->window().resize(1280, 800);
        app->window().show();
    }

    // Several pages may exist in the window at once, so visibility decides. The result is null
    // while none is visible, so callers test it before use.
    TaskPage* shownPage()
    {
        for (TaskPage* page : app->window().findChildren<TaskPage*>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    // Destroyed first of the members, while the scope, the gateway and the database it uses still
    // exist.
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(TaskRoutesTest, EachTaskRouteShowsItsScreen)
{
    struct Case
    {
        const char* location;
        const char* screen;
    };
    for (const Case& c : {Case{"/today", "todayScreen"}, Case{"/inbox", "taskListScreen"}, Case{"/upcoming", "upcomingScreen"},
                          Case{"/assigned", "assignedToMeScreen"}, Case{"/archive", "archiveScreen"}}) {
        // Adds the route to any failure message, since the cases share one assertion.
        SCOPED_TRACE(c.location);
        app->router().go(QString::fromLatin1(c.location));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownPage() && shownPage()->objectName() == QLatin1String(c.screen); }, 20000));
    }
}

TEST_F(TaskRoutesTest, ARowClickOpensTheTaskEditorOverTheList)
{
    app->router().go(QStringLiteral("/inbox"));
    // Waits for rows as well as for the page, which may be visible while its list is still empty;
    // rowAt(0) below needs one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPage() && shownPage()->list()->listModel().rowCount() > 1; }, 20000));
    TaskListView* list = shownPage()->list();
    // Copied before the click, so the comparison holds even if the list changes afterwards.
    const QString id = list->listModel().rowAt(0).task.id;
    const QRect rect = list->visualRect(list->model()->index(0, 0));
    // visualRect() answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // The editor opens as a dialog over the list; the location stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->window().findChild<TaskDetailPanel*>() != nullptr; }, 20000));
    EXPECT_EQ(app->window().findChild<TaskDetailPanel*>()->session().taskId(), id);
    EXPECT_EQ(app->router().location(), QStringLiteral("/inbox"));
}

} // namespace
} // namespace korvane
