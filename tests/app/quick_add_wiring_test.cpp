/*
 * Runs the whole application window over a test database and checks how quick add, task routes and
 * event cards behave once they are wired together. The fixture puts its overrides into a provider
 * scope, builds the app from that scope, signs a user in and shows the window. The tests then send
 * in keys, clicks, links or routes, let Qt handle its events, and judge the result by the widgets
 * in the window's tree or by rows read back from the database. A closing form stays in that tree
 * until its deferred delete is delivered, so checks for absence poll and flush those deletes.
 */
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "database/daos/task_dao.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/desktop_tray/application/desktop_integration.h"
#include "features/desktop_tray/presentation/qt_desktop_host.h"
#include "features/quick_add/presentation/quick_add_dialog.h"
#include "features/quick_add/presentation/quick_add_title_field.h"
#include "features/navigation/application/app_router.h"
#include "features/projects/presentation/event_form.h"
#include "features/tasks/presentation/task_event_card.h"
#include "features/tasks/presentation/task_view_environment.h"
#include "database/daos/members_dao.h"
#include "features/tasks/presentation/task_detail_panel.h"
#include "features/tasks/presentation/task_detail_screen.h"
#include "shared/widgets/app_button.h"
#include "database/database_providers.h"
#include "shared/widgets/overlay_registry.h"
#include "support/database_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace korvane {

namespace {

// The window as the application builds it, signed in on the today page.
class QuickAddWiringTest : public test::DatabaseFixture
{
protected:
    // The overrides come before KorvaneApp, so whatever the app reads from the scope while it is
    // being built is already the test's. The user is set after that, so the sign-in reaches an app
    // that already exists.
    QuickAddWiringTest()
    {
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        KorvaneAppOptions options;
        options.runSideJobs = false;
        // The third argument is the sync connection, as the settings tests show; with null here
        // the window runs without one.
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        app->window().resize(1280, 800);
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
        QCoreApplication::processEvents();
        app->window().show();
        QCoreApplication::processEvents();
    }

    // This body runs before the members are destroyed, so overlays close while the app and its
    // scope still exist. The explicit flush is needed because processEvents() outside a running
    // event loop leaves deleteLater() requests waiting.
    ~QuickAddWiringTest() override
    {
        OverlayRegistry::instance().closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives the first form in the window's child tree, or null. A hidden or closing form still
    // counts until it is deleted, so null means the object is gone, not just out of sight.
    QuickAddDialogContent* openForm() { return app->window().findChild<QuickAddDialogContent*>(); }

    // Members are destroyed in reverse order. The app comes last in this list so that it goes
    // first, while the scope and gateway it was built with are still alive.
    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    std::unique_ptr<KorvaneApp> app;
};

} // namespace

TEST_F(QuickAddWiringTest, ControlNAndTheSidebarButtonOpenQuickAddWhichStoresTheTask)
{
    ASSERT_EQ(openForm(), nullptr);
    // Keys go to the widget with focus, as they would for a user. On a platform that gives the
    // window no focus there is none, and the window itself takes the key.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &app->window();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QStringLiteral("n"));
    // sendEvent() hands the press straight to the widget and does not go through Qt's shortcut
    // map, so the application's own key handling has to react to it.
    QApplication::sendEvent(target, &press);
    QCoreApplication::processEvents();
    QuickAddDialogContent* form = openForm();
    ASSERT_NE(form, nullptr);
    form->titleField()->setText(QStringLiteral("Позвонить маме завтра"));
    form->submit();
    QCoreApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<TaskEntry> tasks = db().select(db().tasks());
    ASSERT_EQ(tasks.size(), 1);
    // The word for tomorrow is taken out of the title and becomes the due date at midnight: typed
    // on 9 March, the task is due on 10 March at 00:00.
    EXPECT_EQ(tasks.first().title, QStringLiteral("Позвонить маме"));
    EXPECT_EQ(tasks.first().dueDate, QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    // The 20 seconds are only an upper limit; the wait ends as soon as the condition holds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return openForm() == nullptr; }, 20000));

    QPushButton* add = nullptr;
    // The button is found by its label, and hidden buttons with the same label are passed over.
    // The label is therefore part of what this test fixes.
    for (QPushButton* button : app->window().findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Добавить задачу") && button->isVisible())
            add = button;
    }
    ASSERT_NE(add, nullptr);
    add->click();
    QCoreApplication::processEvents();
    EXPECT_NE(openForm(), nullptr);
}

// Asking for quick add again while the form is open (the app link, with or without a
// day, or the desktop entry's action) brings that form forward with what is typed.
TEST_F(QuickAddWiringTest, AskingAgainKeepsTheOpenFormAndItsText)
{
    struct Ask
    {
        const char* name;
        std::function<void()> again;
    };
    // Each round opens the form in the same way and differs only in the second request, whose name
    // SCOPED_TRACE adds to a failure message.
    const QList<Ask> asks{
        {"the link", [&] { app->openExternalLink(QStringLiteral("korvane://quick-add")); }},
        {"the link for today", [&] { app->openExternalLink(QStringLiteral("korvane://quick-add?due=today")); }},
        {"the desktop action", [&] { app->captureQuickTask(); }},
    };
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.name);
        app->captureQuickTask();
        QCoreApplication::processEvents();
        // A QPointer turns null when its widget is destroyed, so the check after the second
        // request notices a form that was replaced instead of kept.
        QPointer<QuickAddDialogContent> form = openForm();
        ASSERT_TRUE(form);
        form->titleField()->setText(QStringLiteral("Купить хлеб"));
        // Focus is taken away first; otherwise the focus check below would pass even if the second
        // request did nothing.
        form->titleField()->clearFocus();

        ask.again();
        test::drainEvents();
        // If the request had closed the form, its delete would still be pending. Delivering it now
        // makes the checks below see the final state.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_FALSE(form.isNull());
        EXPECT_EQ(openForm(), form.data());
        EXPECT_EQ(app->window().findChildren<QuickAddDialogContent*>().size(), 1);
        EXPECT_EQ(form->titleField()->text(), QStringLiteral("Купить хлеб"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->titleField()->hasFocus(); }, 5000));
        // The next round must start without a form, or its first request would meet this one and
        // not open its own.
        OverlayRegistry::instance().closeAll();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return openForm() == nullptr;
        }, 20000));
    }
}

// A link to a page still closes the form: the user went somewhere else.
TEST_F(QuickAddWiringTest, ALinkToAPageClosesTheForm)
{
    app->captureQuickTask();
    QCoreApplication::processEvents();
    ASSERT_TRUE(openForm());
    app->openExternalLink(QStringLiteral("korvane://inbox"));
    // Closing can take several turns of the event loop, so each poll delivers the deletes queued
    // since the last one before it looks again.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return openForm() == nullptr;
    }, 20000));
}

// Follows one route with an existing id and one with an id that has no row. The second must say
// the task is missing instead of showing an empty editor.
TEST_F(QuickAddWiringTest, TheTaskRouteShowsTheEditorOrSaysTheTaskIsMissing)
{
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Позвонить маме")));
    app->router().go(QStringLiteral("/task/t1"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->window().findChild<TaskDetailPanel*>() != nullptr; }, 20000));
    auto* screen = app->window().findChild<TaskDetailScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->panel()->titleField()->text(), QStringLiteral("Позвонить маме"));

    app->router().go(QStringLiteral("/task/nope"));
    QCoreApplication::processEvents();
    // The screen is looked up again on each poll, because the route change may have replaced the
    // widget found earlier.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* missing = app->window().findChild<TaskDetailScreen*>();
        return missing && missing->showsMissingTask();
    }, 20000));
    // Nothing to go back to: "Закрыть" leads to today.
    app->window().findChild<AppButton*>(QStringLiteral("missingTaskClose"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(app->router().path(), QStringLiteral("/today"));
}

// The event card of an event project's task opens the event form, as the window
// wires it, in the dialog the lists open and on the task page alike.
TEST_F(QuickAddWiringTest, ClickingTheEventCardOpensTheEventForm)
{
    auto project = ProjectsCompanion::insert(QStringLiteral("p-event"), QStringLiteral("Концерт"));
    project.isEvent = true;
    db().insert(db().projects(), project);
    // The signed-in user has to be a member who may edit: the loop below waits for a panel that is
    // not read-only before it clicks the card.
    db().membersDao().addMember(QStringLiteral("p-event"), QStringLiteral("u1"), QStringLiteral("owner"));
    auto task = TasksCompanion::insert(QStringLiteral("t1"), QStringLiteral("Саундчек"));
    task.projectId = QStringLiteral("p-event");
    db().insert(db().tasks(), task);
    const auto openFromList = [&] {
        taskViewEnvironment(scope)->openTask(*db().taskDao().findById(QStringLiteral("t1")));
    };
    const auto openPage = [&] { app->router().go(QStringLiteral("/task/t1")); };
    // The two lambdas have different types, so both are wrapped in std::function to fit one
    // initializer list.
    for (const auto& open : {std::function<void()>(openFromList), std::function<void()>(openPage)}) {
        open();
        TaskDetailPanel* panel = nullptr;
        // The panel is assigned inside the condition, so after the wait it points to the one that
        // passed all three tests: it exists, its card is not hidden and it can be edited.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            panel = app->window().findChild<TaskDetailPanel*>();
            return panel && !panel->eventCard()->isHidden() && !panel->isReadOnly();
        }, 20000)) << "no event card is shown, or the owner may not edit";
        QTest::mouseClick(panel->eventCard(), Qt::LeftButton, {}, panel->eventCard()->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->window().findChild<EventForm*>() != nullptr; }, 20000))
            << "the event form did not open";
        EXPECT_EQ(app->window().findChild<QLineEdit*>(QStringLiteral("eventTitle"))->text(), QStringLiteral("Саундчек"));
        OverlayRegistry::instance().closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->window().findChild<EventForm*>() == nullptr; }, 20000));
        // A panel may still be open after the overlays are closed. It is closed here so that the
        // next way in does not find the old one. Inside this statement the name open means the
        // panel, not the loop's function.
        if (TaskDetailPanel* open = app->window().findChild<TaskDetailPanel*>(); open && !open->isHidden())
            open->closeAndFlush();
        QCoreApplication::processEvents();
    }
}

// Quick add asked for from outside the window (the tray, Ctrl+Alt+Space) opens one
// form: asking again gives the open form the keyboard; a form on its way out does
// not count; nobody signed in means no form over the sign-in page.
TEST_F(QuickAddWiringTest, QuickAddFromOutsideOpensOneFormAndNoneWhileSignedOut)
{
    // Counts visible forms only, since a form that is on its way out remains a child of the window
    // until it is deleted.
    const auto openForms = [&] {
        int count = 0;
        for (auto* form : app->window().findChildren<QuickAddDialogContent*>())
            count += form->isVisible() ? 1 : 0;
        return count;
    };
    app->captureQuickTask();
    QCoreApplication::processEvents();
    ASSERT_EQ(openForms(), 1);
    QuickAddDialogContent* form = openForm();
    // Focus moves from the title field to the form itself, so the check below shows that the
    // second request put it back.
    form->setFocus();
    app->captureQuickTask();
    QCoreApplication::processEvents();
    EXPECT_EQ(openForms(), 1);
    EXPECT_TRUE(form->titleField()->hasFocus() || form->titleField()->isAncestorOf(QApplication::focusWidget()));

    // Closed while its exit still runs: the next request opens a fresh one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // No events are processed between Escape and this request, so it arrives while the first form
    // is still closing.
    app->captureQuickTask();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([&] { return openForms() == 1 && openForm() != form; }, 20000));
    OverlayRegistry::instance().closeAll();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openForm() == nullptr; }, 20000));

    auth.setUser(std::nullopt);
    QCoreApplication::processEvents();
    // Asked twice, so that neither a first request nor a repeated one opens a form while nobody is
    // signed in.
    app->captureQuickTask();
    app->captureQuickTask();
    QCoreApplication::processEvents();
    EXPECT_EQ(openForm(), nullptr);
}

// Ctrl+Alt+Space as the desktop app wires it, through the real desktop host: the
// window comes back from the tray with one form, and a second press while it is
// open gives that form the keyboard.
TEST_F(QuickAddWiringTest, TheHotKeyPressedTwiceWithTheWindowHiddenOpensOneForm)
{
    QtDesktopHost host([this]() -> QWidget* { return &app->window(); });
    std::unique_ptr<DesktopIntegration> integration;
    // The action uses the integration that is still being built, so the pointer is declared first
    // and captured by reference. That works because the action is run only after the assignment.
    integration = std::make_unique<DesktopIntegration>(host, DesktopIntegration::Actions{[&] {
                                                           integration->showAndFocusWindow();
                                                           app->captureQuickTask();
                                                       },
                                                                                           [] {}});
    integration->attach();
    // The test plays the system's part by calling this callback itself, so attach() must have set
    // it.
    ASSERT_TRUE(host.hotKeyPressed);
    app->window().hide();

    host.hotKeyPressed();
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->window().isVisible());
    ASSERT_NE(openForm(), nullptr);
    QuickAddDialogContent* form = openForm();
    host.hotKeyPressed();
    QCoreApplication::processEvents();
    int visible = 0;
    for (auto* each : app->window().findChildren<QuickAddDialogContent*>())
        visible += each->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(openForm(), form);
    // The field the window gives the keyboard to (this platform may not activate the window).
    EXPECT_EQ(app->window().focusWidget(), form->titleField());
    integration->detach();
}

} // namespace korvane
