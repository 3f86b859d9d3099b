/*
 * Checks the browse screen's header texts through its static helpers, and its tiles and sections
 * as real widgets over a test database. ShellNavData reads the database and feeds the screen, so a
 * test writes rows, lets the event loop run, and then looks at the widgets. Widgets are found by
 * object names built from a prefix and the visible title or project id; renaming a project
 * therefore changes the name its tile is found by. ShellActions callbacks are replaced by
 * recorders where a click matters.
 */
#include "database/daos/project_dao.h"
#include "features/browse/presentation/browse_screen.h"
#include "features/shell/application/shell_nav_data.h"
#include "support/database_fixture.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QMenu>
#include <QToolButton>

namespace korvane {
namespace {

TEST(BrowseScreenHeaderTest, InitialAndNameFromTheEmail)
{
    const struct
    {
        std::optional<QString> email;
        const char* initial;
        const char* name;
    } cases[] = {
        {std::nullopt, "?", "Гость"},
        {QStringLiteral("   "), "?", "Гость"},
        {QStringLiteral(" anna.k@example.ru "), "A", "anna.k"},
        {QStringLiteral("@example.ru"), "@", "Гость"},
        {QStringLiteral("ёлка@пример.рф"), "Ё", "ёлка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        EXPECT_EQ(BrowseScreen::initialOf(c.email), QString::fromUtf8(c.initial));
        EXPECT_EQ(BrowseScreen::nameOf(c.email), QString::fromUtf8(c.name));
    }
}

class BrowseScreenTest : public test::DatabaseFixture
{
};

TEST_F(BrowseScreenTest, GroupsAndCounts)
{
    ShellNavData data(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    auto screen = std::make_unique<BrowseScreen>(data, ShellActions{}, BrowseScreen::Sources{});
    // Two turns of the loop, so that work queued during the first is also delivered before the
    // widgets are checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("browseSection:Избранное")), nullptr);
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("browseNoProjects")), nullptr);
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("browseTile:Упоминания"))->accessibleName(),
              QStringLiteral("Упоминания"));

    screen->toggleProjects();
    // The old tiles are hidden at once and freed when the event loop gets to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // findChild() also returns hidden widgets, so this holds only once the old note has really
    // been deleted. The new-project entry must still be there after the toggle.
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("browseNoProjects")), nullptr);
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("browseNewProject")), nullptr);

    // The first true makes the project a favourite, which brings up the section that was absent at
    // the start, even though the projects section has been toggled.
    db().projectDao().createProjectWithOptions(QStringLiteral("Дом"), QStringLiteral("#F0635E"), true, false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(screen->findChild<QWidget*>(QStringLiteral("browseSection:Избранное")), nullptr);
}

TEST_F(BrowseScreenTest, ProjectTilesCarryTheProjectMenu)
{
    const QString id = db().projectDao().createProjectWithOptions(QStringLiteral("Дом"), QStringLiteral("#F0635E"),
                                                                  false, false);
    ShellNavData data(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    QStringList asked;
    ShellActions actions;
    // Records which widget the menu was asked for and for which project. Returning null means no
    // menu opens, so the click below returns without a popup to dismiss.
    actions.openProjectMenu = [&asked](QWidget* host, const ProjectEntry& project, const QPoint&) -> QMenu* {
        asked << host->objectName() + QLatin1Char(' ') + project.name;
        return nullptr;
    };
    auto screen = std::make_unique<BrowseScreen>(data, actions, BrowseScreen::Sources{});
    screen->resize(390, 800);
    screen->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    // The button is named by project id, but its tile by project name, so both lookups together
    // tie the button to the right tile.
    auto* button = screen->findChild<QToolButton*>(QStringLiteral("projectMenuButton:") + id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->iconSize(), QSize(20, 20));
    EXPECT_EQ(button->parentWidget()->objectName(), QStringLiteral("browseTile:Дом"));
    // The window's one project menu opens over the button.
    button->click();
    // Comparing the whole list also proves that one click asks exactly once, with the button
    // itself as host.
    EXPECT_EQ(asked, QStringList{QStringLiteral("projectMenuButton:") + id + QStringLiteral(" Дом")});
}

// Live changes of counts and projects update the tiles where they stand: the tile
// under the pointer's press and the focused menu button stay, and the click that
// began before the change still leads on; a section header turns its arrow in place.
TEST_F(BrowseScreenTest, TilesHeldByTheUserSurviveLiveChanges)
{
    const QString home = db().projectDao().createProjectWithOptions(QStringLiteral("Дом"), QStringLiteral("#F0635E"),
                                                                    false, false);
    ShellNavData data(db(), QStringLiteral("u1"), QDateTime::currentDateTime());
    QStringList went;
    ShellActions actions;
    actions.navigate = [&went](const QString& route) { went << route; };
    BrowseScreen screen(data, actions, BrowseScreen::Sources{});
    screen.resize(390, 900);
    screen.show();
    screen.activateWindow();
    // A widget has keyboard focus only in an active window, so the hasFocus() checks below depend
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    test::drainEvents();
    // QPointer turns null when its widget is destroyed. That is how the later checks tell a tile
    // updated in place from one that was deleted and rebuilt.
    QPointer<QWidget> inbox = screen.findChild<QWidget*>(QStringLiteral("browseTile:Входящие"));
    QPointer<QToolButton> menu = screen.findChild<QToolButton*>(QStringLiteral("projectMenuButton:") + home);
    QPointer<QWidget> projects = screen.findChild<QWidget*>(QStringLiteral("browseSection:Мои проекты"));
    ASSERT_TRUE(inbox && menu && projects);
    QPointer<QWidget> homeTile = menu->parentWidget();
    menu->setFocus();
    ASSERT_TRUE(menu->hasFocus());

    // Changes the list in two ways before the loop runs: a project is added and the one whose
    // button holds focus is renamed.
    db().projectDao().createProjectWithOptions(QStringLiteral("Сад"), QStringLiteral("#33C3B8"), false, false);
    ProjectsCompanion rename;
    rename.name = QStringLiteral("Дача");
    db().update(db().projects(), rename, QStringLiteral("id = ?1"), {home});
    test::drainEvents();

    ASSERT_TRUE(inbox && menu && homeTile);
    EXPECT_TRUE(menu->hasFocus());
    EXPECT_EQ(homeTile->objectName(), QStringLiteral("browseTile:Дача"));
    EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("browseTile:Сад")));

    // The insert lands between press and release. Had the tile been replaced meanwhile, the
    // release would reach a widget that never saw the press, and no navigation would follow.
    QTest::mousePress(inbox, Qt::LeftButton, {}, inbox->rect().center());
    db().insert(db().tasks(), TasksCompanion::insert(QStringLiteral("t-new"), QStringLiteral("Новая")));
    test::drainEvents();
    ASSERT_TRUE(inbox);
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("browseTile:Входящие")), inbox.data());
    QTest::mouseRelease(inbox, Qt::LeftButton, {}, inbox->rect().center());
    EXPECT_EQ(went, QStringList{QStringLiteral("/inbox")});

    screen.toggleProjects();
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("browseSection:Мои проекты")), projects.data());
    // Deferred deletion may or may not have run by now, so a tile that is gone and one that is
    // merely hidden are both accepted.
    EXPECT_TRUE(homeTile.isNull() || homeTile->isHidden());
}

} // namespace
} // namespace korvane
