/*
 * Drives the command palette inside the application window, from shortcut and typed query to the
 * effect on the router, database, selection or dialogs. The fixture fills a database with sample
 * data, puts it and fake account actions into a ProviderScope, and builds KorvaneApp on that
 * scope. Tests then read the same scope and database the app uses, so a command's result is
 * checked at its source. Running a command closes the palette, while entering a page keeps it open
 * one level deeper; the helpers need it open. Further tests cover quick add's help and the display
 * panels of the list screens.
 */
#include "app/app_shell.h"
#include "app/app_window.h"
#include "app/auth_gateway.h"
#include "app/korvane_app.h"
#include "app/shell_sample_data.h"
#include "database/daos/task_dao.h"
#include "features/auth/application/account_actions_provider.h"
#include "features/auth/presentation/fake_account_actions.h"
#include "features/command_palette/presentation/command_palette.h"
#include "features/display/presentation/display_button.h"
#include "features/display/presentation/display_panel_content.h"
#include "features/navigation/application/app_router.h"
#include "features/tasks/application/selected_task_ids.h"
#include "features/tasks/application/task_detail_providers.h"
#include "database/database_providers.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/overlay_registry.h"
#include "shared/widgets/snack_bar.h"
#include "support/database_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace korvane {
namespace {

// The palette as the real window opens it, over sample data.
class CommandPaletteViewTest : public test::DatabaseFixture
{
protected:
    // The sample rows and overrides are in place before the app is built from the scope. The user
    // signed in afterwards has the id "u1" that the sample data was inserted for. The window is
    // shown and made active last, since the focus checks need an active window.
    CommandPaletteViewTest()
    {
        insertShellSampleData(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
        scope.overrideWithValue(databaseProvider, &db());
        scope.overrideWithValue(accountActionsProvider, std::static_pointer_cast<AccountActions>(actions));
        KorvaneAppOptions options;
        options.runSideJobs = false;
        app = std::make_unique<KorvaneApp>(scope, auth, nullptr, options);
        auth.setUser(SignedInUser{QStringLiteral("u1"), QStringLiteral("anna@example.ru")});
        app->window().resize(1280, 800);
        app->window().show();
        QApplication::setActiveWindow(&app->window());
        QCoreApplication::processEvents();
    }

    // Looked up afresh on each call and null when no palette is open, so tests use it to check for
    // closing as well. type(), key() and shownIds() dereference it unchecked.
    CommandPalette* palette() { return CommandPalette::current(&app->window()); }

    // Sends Ctrl+K to the window itself and returns null if that opened nothing.
    CommandPalette* openWithShortcut()
    {
        app->window().setFocus();
        QTest::keyClick(&app->window(), Qt::Key_K, Qt::ControlModifier);
        return palette();
    }

    QStringList shownIds()
    {
        QStringList ids;
        for (const PaletteCommand& command : palette()->currentList())
            ids.append(command.id);
        return ids;
    }

    // Adds to the text already in the field and does not clear it: "н" followed by "щщщщщ"
    // searches for "нщщщщщ".
    void type(const QString& text)
    {
        // Typed as key events with text: the test library's key clicks know only ASCII.
        for (const QChar ch : text) {
            // A line edit inserts the event's text whatever the key code, so Key_unknown is enough
            // for Cyrillic letters.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(palette()->field(), &press);
        }
        // Search results and watched lists arrive in the next turns of the loop.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Does not run the event loop. Tests that expect the palette to close call processEvents()
    // before looking for it.
    void key(Qt::Key key) { QTest::keyClick(palette()->field(), key); }

    std::shared_ptr<test::FakeAccountActions> actions = std::make_shared<test::FakeAccountActions>();
    ProviderScope scope;
    FixedAuthGateway auth;
    // Declared last and so destroyed first, while the scope and auth gateway it was built with
    // still exist.
    std::unique_ptr<KorvaneApp> app;
};

TEST_F(CommandPaletteViewTest, CtrlKOpensTypingFiltersAndEnterRunsOnTheWindow)
{
    ASSERT_NE(openWithShortcut(), nullptr);
    EXPECT_TRUE(palette()->field()->hasFocus());
    EXPECT_EQ(palette()->field()->placeholderText(), QStringLiteral("Поиск задач, проектов и команд…"));
    EXPECT_EQ(shownIds().first(), QStringLiteral("task.new"));

    // Two letters are enough to rank the inbox command first, and Enter runs the first row without
    // any arrow key.
    type(QStringLiteral("вх"));
    ASSERT_FALSE(shownIds().isEmpty());
    EXPECT_EQ(shownIds().first(), QStringLiteral("nav.inbox"));
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(palette(), nullptr);
    EXPECT_EQ(app->router().location(), QStringLiteral("/inbox"));

    // The sidebar's search control opens it as well.
    app->triggerShortcut(ShellIntent::CommandPalette);
    EXPECT_NE(palette(), nullptr);
}

TEST_F(CommandPaletteViewTest, ProjectsAndTasksAppearForAQueryAndTheirPagesNest)
{
    openWithShortcut();
    type(QStringLiteral("Позвонить маме"));
    ASSERT_FALSE(shownIds().isEmpty());
    // Rows for single tasks have ids starting "task:" with a colon, unlike commands such as
    // "task.priority", so this tells a found task from a command.
    EXPECT_TRUE(shownIds().first().startsWith(QStringLiteral("task:")));
    key(Qt::Key_Return);
    // Enter on a task opens its page instead of closing: depth goes from 0 to 1, the query is
    // cleared and the placeholder changes.
    EXPECT_EQ(palette()->depth(), 1);
    EXPECT_TRUE(palette()->field()->text().isEmpty());
    EXPECT_EQ(palette()->field()->placeholderText(), QStringLiteral("Действие над задачей…"));

    type(QStringLiteral("приор"));
    EXPECT_EQ(shownIds().first(), QStringLiteral("task.priority"));
    key(Qt::Key_Return);
    EXPECT_EQ(palette()->depth(), 2);
    EXPECT_EQ(shownIds(), QStringList({QStringLiteral("task.priority.p1"), QStringLiteral("task.priority.p2"),
                                       QStringLiteral("task.priority.p3"), QStringLiteral("task.priority.p4")}));

    // Escape walks back one page at a time with an empty query, then closes.
    type(QStringLiteral("2"));
    key(Qt::Key_Escape);
    // One Escape was enough although the field still held "2": it leaves the page at depth 2 and
    // does not merely clear the text. The third Escape, at depth 0, closes the palette.
    EXPECT_EQ(palette()->depth(), 1);
    EXPECT_TRUE(palette()->field()->text().isEmpty());
    key(Qt::Key_Escape);
    EXPECT_EQ(palette()->depth(), 0);
    key(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(palette(), nullptr);
}

TEST_F(CommandPaletteViewTest, ArrowsWrapAndTypingSelectsTheFirstRow)
{
    openWithShortcut();
    const int count = int(palette()->currentList().size());
    // Three presses of Down from row 0 must reach row 3 without wrapping, which takes at least
    // four rows.
    ASSERT_GT(count, 3);
    // Row 0 is selected on opening, so Up wraps to the last row, and Down from there wraps back to
    // 0.
    key(Qt::Key_Up);
    EXPECT_EQ(palette()->selectedIndex(), count - 1);
    key(Qt::Key_Down);
    EXPECT_EQ(palette()->selectedIndex(), 0);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    EXPECT_EQ(palette()->selectedIndex(), 3);
    type(QStringLiteral("н"));
    EXPECT_EQ(palette()->selectedIndex(), 0);

    // Nothing found: Enter neither closes nor runs.
    type(QStringLiteral("щщщщщ"));
    EXPECT_TRUE(palette()->currentList().isEmpty());
    const QString before = app->router().location();
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    // An assertion, because the palette must still be open; the unchanged location shows that
    // Enter ran no navigation either.
    ASSERT_NE(palette(), nullptr);
    EXPECT_EQ(app->router().location(), before);
}

TEST_F(CommandPaletteViewTest, BulkCommandsActOnTheSelectionAndClearIt)
{
    const auto selection = scope.read(selectedTaskIdsProvider);
    // Copied before the command runs, so the two ids remain at hand for findById() once the tasks
    // are completed.
    const QList<TaskEntry> open = db().taskDao().allOpen();
    ASSERT_GE(open.size(), 2);
    selection->toggle(open.at(0).id);
    selection->toggle(open.at(1).id);

    openWithShortcut();
    EXPECT_EQ(palette()->currentList().first().title, QStringLiteral("Действия над выбранным (2)"));
    // The first Enter opens the page of bulk actions; the second, after filtering, runs the chosen
    // one on both selected tasks.
    key(Qt::Key_Return);
    type(QStringLiteral("Завершить"));
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(palette(), nullptr);
    EXPECT_TRUE(db().taskDao().findById(open.at(0).id)->isCompleted);
    EXPECT_TRUE(db().taskDao().findById(open.at(1).id)->isCompleted);
    EXPECT_TRUE(selection->ids().isEmpty());
}

TEST_F(CommandPaletteViewTest, TaskPageActsThroughTheUndoableActionsOnTheWindow)
{
    openWithShortcut();
    type(QStringLiteral("Позвонить маме"));
    key(Qt::Key_Return);
    type(QStringLiteral("Завершить"));
    ASSERT_EQ(shownIds().first(), QStringLiteral("task.complete"));
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(palette(), nullptr);
    bool completed = false;
    // Passing true makes the list include completed tasks, which the one sought should now be. If
    // it were missing altogether, completed would stay false and the test would still fail.
    for (const TaskEntry& task : db().taskDao().allOpen(true)) {
        if (task.title == QStringLiteral("Позвонить маме"))
            completed = task.isCompleted;
    }
    EXPECT_TRUE(completed);
    // The snack belongs to the window, so it outlives the palette that started the action and can
    // still offer undo.
    ASSERT_NE(AppSnack::current(&app->window()), nullptr);
    ASSERT_NE(AppSnack::current(&app->window())->actionButton(), nullptr);
    EXPECT_EQ(AppSnack::current(&app->window())->actionButton()->text(), QStringLiteral("Отменить"));
}

TEST_F(CommandPaletteViewTest, CreateCommandsOpenTheProjectFormAndQuickAdd)
{
    const struct
    {
        const char* query;
        const char* opened;
    } cases[] = {{"Создать проект", "projectFormDialog"}, {"Создать задачу", "quickAddDialog"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        openWithShortcut();
        type(QString::fromUtf8(c.query));
        key(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(palette(), nullptr);
        auto* opened = app->window().findChild<QWidget*>(QString::fromLatin1(c.opened));
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        // Clears the window for the next case. Deferred deletes are sent explicitly because
        // processEvents() alone does not deliver them when no outer event loop is running, and a
        // leftover dialog could then be found by name.
        OverlayRegistry::instance().closeAll(&app->window());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(400);
    }
}

TEST_F(CommandPaletteViewTest, QuickAddHelpOpensTheSyntaxSheet)
{
    app->triggerShortcut(ShellIntent::QuickAdd);
    QCoreApplication::processEvents();
    // The help button is looked up under the window, so quick add has to be open, and its events
    // processed, first.
    auto* help = app->window().findChild<QAbstractButton*>(QStringLiteral("quickAddHelp"));
    ASSERT_NE(help, nullptr);
    help->click();
    QCoreApplication::processEvents();
    EXPECT_NE(app->window().findChild<QWidget*>(QStringLiteral("quickAddSyntax")), nullptr);
}

TEST_F(CommandPaletteViewTest, ListScreensOpenTheirDisplayPanel)
{
    for (const char* location : {"/today", "/inbox", "/upcoming", "/assigned"}) {
        SCOPED_TRACE(location);
        app->router().go(QString::fromLatin1(location));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the page before
        // Every screen in the list uses this same object name, so with the previous page still
        // alive findChild() could return its button instead.
        auto* display = app->window().findChild<DisplayButton*>(QStringLiteral("displayButton"));
        ASSERT_NE(display, nullptr);
        auto* button = display->findChild<QAbstractButton*>();
        ASSERT_NE(button, nullptr);
        button->click();
        QCoreApplication::processEvents();
        auto* panel = app->window().findChild<DisplayPanelContent*>();
        ASSERT_NE(panel, nullptr);
        // Assigned to me has no completed-tasks switch.
        EXPECT_EQ(panel->findChild<QAbstractButton*>(QStringLiteral("completedSwitch")) != nullptr,
                  QString::fromLatin1(location) != QStringLiteral("/assigned"));
        QTest::keyClick(panel, Qt::Key_Escape);
        // Removes the popup at once so the next round cannot find the old panel. If Escape has
        // already got rid of it, findChild() gives null and the delete does nothing.
        delete app->window().findChild<QWidget*>(QStringLiteral("displayPopup"));
    }
}

} // namespace
} // namespace korvane
