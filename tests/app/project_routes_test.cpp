/*
 * Runs the whole application window on sample data for a signed-in user and checks that routes,
 * menu actions and keyboard shortcuts reach the right screens and panels. The fixture puts the
 * test database and fake account actions into the scope, builds the app on it and signs the user
 * in; a test then navigates with shown() or the router and looks for the resulting widget by type
 * or object name. Panels open and close over time, so those tests poll with qWaitFor() and let one
 * panel disappear before they open the next.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "database/daos/label_dao.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/labels/presentation/labels_screen.h"
#include "database/daos/project_dao.h"
#include "features/members/presentation/members_sheet.h"
#include "app/project_actions_menu.h"
#include "features/tasks/application/task_detail_providers.h"
#include "features/tasks/application/task_keyboard_focus.h"
#include "features/tasks/presentation/picker_row.h"
#include "features/tasks/presentation/task_list_view.h"
#include "database/daos/task_dao.h"
#include "features/tasks/presentation/task_assignee_row.h"
#include "features/projects/presentation/project_detail_screen.h"
#include "features/projects/presentation/project_form_dialog.h"
#include "features/projects/presentation/projects_screen.h"
#include "features/navigation/application/app_router.h"
#include "features/navigation/presentation/shell_actions_provider.h"
#include "shared/widgets/draggable_sheet_frame.h"
#include "shared/widgets/modal_layer.h"
#include "database/database_providers.h"
#include "support/database_fixture.h"

#include <QApplication>
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace korvane {
namespace {

// Members are built in order of declaration and destroyed in reverse, so app goes before the scope
// and the gateway it was given. Keep app declared after them.
class ProjectRoutesTest : public test::DatabaseFixture
{
protected:
    ProjectRoutesTest()
    {
        // The overrides have to be in the scope before KorvaneApp is created from it, as the app
        // reads its database and account actions there.
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        data = insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        app->window().resize(1280, 800);
        // Signs in as u1, the user the sample data was inserted for, and lets the app react before
        // the test body starts.
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
        QCoreApplication::processEvents();
    }

    template<typename Screen>
    Screen* shown(const QString& location)
    {
        // The events are processed before the search so that the router's change can reach the
        // window. The result is null when no widget of the type is there, and the window keeps
        // ownership of it.
        app->router().go(location);
        QCoreApplication::processEvents();
        return app->window().findChild<Screen*>();
    }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    std::unique_ptr<KorvaneApp> app;
    ShellSampleData data;
};

TEST_F(ProjectRoutesTest, ProjectAndLabelRoutesShowTheirScreens)
{
    EXPECT_NE(shown<ProjectsScreen>(QStringLiteral("/projects")), nullptr);
    EXPECT_NE(shown<ProjectDetailScreen>(QStringLiteral("/projects/") + data.workProjectId), nullptr);
    EXPECT_NE(shown<LabelsScreen>(QStringLiteral("/labels")), nullptr);
    // The label is looked up by its name in the sample data; the dereference relies on it being
    // there.
    const QString label = *db().labelDao().findIdByName(QStringLiteral("звонки"));
    app->router().go(QStringLiteral("/labels/") + label);
    QCoreApplication::processEvents();
    EXPECT_NE(app->window().findChild<QWidget*>(QStringLiteral("labelDetailScreen")), nullptr);
}

TEST_F(ProjectRoutesTest, TheWindowsProjectActionsUseTheFullMenuAndTheForm)
{
    const auto shellActions = scope.read(shellActionsProvider);
    // Both actions are callables that can be empty, so they are checked before one is called.
    ASSERT_TRUE(shellActions->openProjectMenu);
    ASSERT_TRUE(shellActions->editProject);
    app->window().show();
    shellActions->editProject(data.workProjectId);
    QCoreApplication::processEvents();
    auto* form = app->window().findChild<ProjectFormDialog*>();
    ASSERT_NE(form, nullptr);
    // Name and colour must come from the stored sample project, which shows that the form opened
    // for editing and not for a new project.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("projectNameField"))->text(), QStringLiteral("Работа"));
    EXPECT_EQ(form->color(), QStringLiteral("#4D8DFF"));
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// The project page's share button and the project menu's members entry both open
// the members panel in the app's own window.
TEST_F(ProjectRoutesTest, ShareButtonAndMenuOpenTheMembersPanel)
{
    app->window().show();
    auto* screen = shown<ProjectDetailScreen>(QStringLiteral("/projects/") + data.workProjectId);
    ASSERT_NE(screen, nullptr);
    const auto sheetOpen = [&] { return app->window().findChild<MembersSheet*>() != nullptr; };
    // A closed sheet goes once its closing animation has run and it was deleted.
    const auto sheetGone = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return app->window().findChild<MembersSheet*>() == nullptr;
    };
    auto* share = screen->findChild<QAbstractButton*>(QStringLiteral("shareButton"));
    ASSERT_NE(share, nullptr);
    share->click();
    ASSERT_TRUE(QTest::qWaitFor(sheetOpen, 10000));
    auto* sheet = app->window().findChild<MembersSheet*>();
    EXPECT_TRUE(sheet->viewerManages()) << "the project's creator manages its members";
    sheet->closeRequested();
    // The old sheet has to be gone before the next way in is tried, or sheetOpen would be
    // satisfied by it at once.
    ASSERT_TRUE(QTest::qWaitFor(sheetGone, 10000));

    const auto project = db().projectDao().findById(data.workProjectId);
    // Uses the actions that the window itself put into the scope, so the menu entry opens the
    // panel the way it does in the running app.
    runProjectAction(screen, scope, *scope.read(shellActionsProvider), ProjectAction::Members, *project,
                     QStringLiteral("/browse"));
    ASSERT_TRUE(QTest::qWaitFor(sheetOpen, 10000));
    app->window().findChild<MembersSheet*>()->closeRequested();
    ASSERT_TRUE(QTest::qWaitFor(sheetGone, 10000));

    // The assignee picker's "Пригласить участников" leads to the same panel.
    TaskEntry task;
    // Only the id and the project are filled in and the task is not stored; the picker is handed
    // the entry itself.
    task.id = QStringLiteral("t-share");
    task.projectId = data.workProjectId;
    showAssigneePicker(screen, scope, task);
    PickerRow* invite = nullptr;
    // Besides answering the wait, this keeps the row it found in invite, which is therefore set
    // once the wait succeeds.
    const auto inviteRowShown = [&] {
        for (PickerRow* row : app->window().findChildren<PickerRow*>()) {
            if (row->title() == QStringLiteral("Пригласить участников"))
                invite = row;
        }
        return invite != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(inviteRowShown, 10000));
    invite->click();
    EXPECT_TRUE(QTest::qWaitFor(sheetOpen, 10000));
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// In a phone-sized window the share button opens the members panel as a sheet that
// opens at seven tenths of the window and is dragged no higher than 0.95 of it.
TEST_F(ProjectRoutesTest, NarrowWindowOpensTheMembersPanelAsADraggableSheet)
{
    app->window().resize(390, 844);
    app->window().show();
    auto* screen = shown<ProjectDetailScreen>(QStringLiteral("/projects/") + data.workProjectId);
    ASSERT_NE(screen, nullptr);
    auto* share = screen->findChild<QAbstractButton*>(QStringLiteral("shareButton"));
    ASSERT_NE(share, nullptr);
    share->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->window().findChild<MembersSheet*>() != nullptr; }, 10000));
    auto* sheet = app->window().findChild<MembersSheet*>();
    // The sheet sitting directly in a draggable frame is what tells the narrow layout apart; the
    // cast gives null for another parent.
    auto* frame = qobject_cast<DraggableSheetFrame*>(sheet->parentWidget());
    ASSERT_NE(frame, nullptr);
    auto* layer = app->window().findChild<ModalLayer*>();
    ASSERT_NE(layer, nullptr);
    // 844 * 0.7 is 590.8, so the panel opens 591 high.
    EXPECT_EQ(layer->panel()->height(), qRound(844 * 0.7));
    // Negative is upwards. The drag asks for far more than the window has and is held at 844 *
    // 0.95, which is 801.8 and rounds to 802.
    frame->dragBy(-844);
    EXPECT_EQ(layer->panel()->height(), qRound(844 * 0.95));
    EXPECT_GT(layer->panel()->geometry().top(), 0) << "never the full height";
    // Moves down by about 506 from 802, leaving roughly 296. That is under 0.4 of the window,
    // about 338, so letting go closes the sheet.
    frame->dragBy(0.6 * 844);
    frame->release(0);
    const auto sheetGone = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return app->window().findChild<MembersSheet*>() == nullptr;
    };
    EXPECT_TRUE(QTest::qWaitFor(sheetGone, 10000)) << "dragged under 0.4 it closes";
}

} // namespace
} // namespace korvane

namespace korvane {
namespace {

// The window's task shortcuts reach the project page's rows: the page hands its order
// to the keyboard focus, the arrow moves onto the first task, "1" gives it P1 and
// "e" opens it.
TEST_F(ProjectRoutesTest, TaskShortcutsActOnTheProjectPagesRows)
{
    app->window().show();
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // key presses below are aimed at it.
    QApplication::setActiveWindow(&app->window());
    auto* screen = shown<ProjectDetailScreen>(QStringLiteral("/projects/") + data.workProjectId);
    ASSERT_NE(screen, nullptr);
    const TaskKeyboardFocus& focus = *scope.read(taskKeyboardFocusProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The rows load over time and two empty lists would compare equal, so the page must have
        // rows before its order is compared with the one the focus holds.
        return screen->taskList() && !screen->keyboardTaskIds().isEmpty()
            && focus.state().visibleTaskIds == screen->keyboardTaskIds();
    }, 20000));
    // Copied before any key is pressed, so the later checks keep to this task even if its new
    // priority moves it in the list.
    const QString first = screen->keyboardTaskIds().first();
    screen->taskList()->setFocus();
    const auto press = [&](Qt::Key key) {
        // Looked up again for each key, since a key press can move the focus; the window takes the
        // key when nothing has it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &app->window();
        QTest::keyClick(target, key);
    };
    press(Qt::Key_Down);
    // The next two keys act on the active task, so going on without it would prove nothing.
    ASSERT_EQ(focus.state().activeTaskId, first);
    press(Qt::Key_1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return db().taskDao().findById(first)->priority == 1; }, 20000));
    press(Qt::Key_E);
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->router().location() == QStringLiteral("/task/") + first; }, 20000));
}

} // namespace
} // namespace korvane
