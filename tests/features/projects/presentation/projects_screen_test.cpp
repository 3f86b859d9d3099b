/*
 * Shows a ProjectsScreen in an active window and checks that database writes change its widgets
 * without replacing them. The tests seed rows through the fixture, call open(), put the keyboard
 * focus on a button, write to the database and call settle() before looking at the screen again. A
 * QPointer turns null when its widget is destroyed, so one that is still set proves that the very
 * same widget was kept. Writes must come before settle(), because the expectations read what the
 * screen shows after it.
 */
#include "database/daos/members_dao.h"
#include "features/auth/application/current_user.h"
#include "features/projects/presentation/project_card.h"
#include "features/projects/presentation/projects_screen.h"
#include "features/projects/projects_fixture.h"
#include "shared/widgets/project_grid.h"

#include <QPointer>
#include <QLabel>
#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ProjectsScreenTest : public test::ProjectsFixture
{
protected:
    // The user is set in the constructor, so it is in place before open() builds a screen from
    // scope().
    ProjectsScreenTest() { setCurrentUserId(QStringLiteral("me")); }

    ProjectsScreen* open()
    {
        m_window.resize(1000, 700);
        // The window is the parent and owns the screen, so tests use the returned raw pointer and
        // never delete it.
        auto* screen = new ProjectsScreen(scope(), {}, &m_window);
        screen->resize(m_window.size());
        m_window.show();
        m_window.activateWindow();
        // hasFocus() is true only inside the active window, so without this wait the focus checks
        // could not pass. It is EXPECT and not ASSERT because ASSERT macros return without a
        // value, which a function returning a pointer does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        settle();
        return screen;
    }

    // Names come in the order of the grid's cards, so comparisons check order as well as content.
    // An absent grid gives the same empty list as a grid with no cards.
    QStringList shownNames(ProjectsScreen* screen) const
    {
        QStringList names;
        if (auto* grid = screen->findChild<ProjectGrid*>(QStringLiteral("projectGrid"))) {
            for (QWidget* card : grid->cards())
                names << static_cast<ProjectCard*>(card)->project().name;
        }
        return names;
    }

    // Members of this class are destroyed before the fixture base, so the screen goes away with
    // its window while the base part still exists.
    QWidget m_window;
};

// Writes to projects, members or profiles (a sync download, a member joining) reach the
// grid while the user may be on a card's menu button: the cards change in place.
TEST_F(ProjectsScreenTest, ALiveChangeUpdatesTheCardsInPlace)
{
    addProject(QStringLiteral("a"), QStringLiteral("Альфа"));
    addProject(QStringLiteral("b"), QStringLiteral("Бета"));
    ProjectsScreen* screen = open();
    ASSERT_EQ(shownNames(screen), (QStringList{QStringLiteral("Альфа"), QStringLiteral("Бета")}));
    // Widgets are looked up by project id, so the same lookup still works after the project is
    // renamed.
    const QPointer<ProjectCard> card = screen->findChild<ProjectCard*>(QStringLiteral("projectCard:a"));
    const QPointer<QWidget> menuButton = screen->findChild<QWidget*>(QStringLiteral("projectMenuButton:a"));
    const QPointer<ProjectCard> leaving = screen->findChild<ProjectCard*>(QStringLiteral("projectCard:b"));
    ASSERT_TRUE(card && menuButton && leaving);
    menuButton->setFocus();
    ASSERT_TRUE(menuButton->hasFocus());

    // Four kinds of write land before a single settle(): a rename and a new member for "a", the
    // deletion of "b" and the arrival of "c". The screen has to bring them together without
    // touching the identity of card "a".
    ProjectsCompanion rename;
    rename.name = QStringLiteral("Альфа и омега");
    db().update(db().projects(), rename, QStringLiteral("id = ?"), {QStringLiteral("a")});
    db().membersDao().addMember(QStringLiteral("a"), QStringLiteral("friend"), QStringLiteral("member"));
    db().deleteWhere(db().projects(), QStringLiteral("id = ?"), {QStringLiteral("b")});
    addProject(QStringLiteral("c"), QStringLiteral("Гамма"));
    settle();
    // Widgets dropped with deleteLater() live until this event is delivered. Sending it now makes
    // the pointers tell the truth, both for the card that must go and for those that must stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(shownNames(screen), (QStringList{QStringLiteral("Альфа и омега"), QStringLiteral("Гамма")}));
    ASSERT_TRUE(card);
    ASSERT_TRUE(menuButton);
    // A live pointer alone could be an old card left beside a new one, so the screen must also
    // find that same card under its name.
    EXPECT_EQ(screen->findChild<ProjectCard*>(QStringLiteral("projectCard:a")), card.data());
    EXPECT_TRUE(menuButton->hasFocus());
    EXPECT_FALSE(leaving) << "the card of a deleted project goes";
}

// The last project going and the first one coming switch between kept blocks: the
// empty state's button the user is on is the same one when it shows again.
TEST_F(ProjectsScreenTest, TheEmptyStateAndTheGridAreShownInTurnNotMadeAnew)
{
    ProjectsScreen* screen = open();
    QWidget* empty = screen->findChild<QWidget*>(QStringLiteral("projectsEmpty"));
    ASSERT_TRUE(empty && empty->isVisible());
    const QPointer<QAbstractButton> create = empty->findChild<QAbstractButton*>();
    ASSERT_TRUE(create);
    create->setFocus();
    ASSERT_TRUE(create->hasFocus());

    addProject(QStringLiteral("a"), QStringLiteral("Альфа"));
    settle();
    EXPECT_EQ(shownNames(screen), QStringList{QStringLiteral("Альфа")});
    EXPECT_FALSE(empty->isVisible());

    db().deleteWhere(db().projects(), QStringLiteral("id = ?"), {QStringLiteral("a")});
    settle();
    // Without this, a button already scheduled for deletion would still look alive in the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(create) << "the empty state is shown again, not made anew";
    EXPECT_TRUE(create->isVisible());
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("projectsEmpty")), empty);
    // findChild also finds hidden widgets, so the grid is still examined here although the empty
    // state is showing.
    EXPECT_TRUE(shownNames(screen).isEmpty()) << "the kept grid let go of the deleted project's card";
}

// Archived projects change around a row whose "Восстановить" has the keyboard: the
// row stays, the count follows, and the button still restores its project.
TEST_F(ProjectsScreenTest, AnArchivedRowKeepsItsFocusedButtonThroughChanges)
{
    addProject(QStringLiteral("live"), QStringLiteral("Живой"));
    for (const char* id : {"old1", "old2"}) {
        addProject(QString::fromLatin1(id), QStringLiteral("Старый ") + QString::fromLatin1(id));
        db().membersDao().addMember(QString::fromLatin1(id), QStringLiteral("me"), QStringLiteral("owner"));
        ProjectsCompanion archive;
        archive.isArchived = true;
        db().update(db().projects(), archive, QStringLiteral("id = ?"), {QString::fromLatin1(id)});
    }
    ProjectsScreen* screen = open();
    QWidget* row = screen->findChild<QWidget*>(QStringLiteral("archivedProject:old1"));
    ASSERT_TRUE(row);
    QPointer<QWidget> restore = row->findChild<QWidget*>(QStringLiteral("restoreButton"));
    ASSERT_TRUE(restore);
    restore->setFocus();
    ASSERT_TRUE(restore->hasFocus());

    ProjectsCompanion rename;
    rename.name = QStringLiteral("Совсем старый");
    db().update(db().projects(), rename, QStringLiteral("id = ?"), {QStringLiteral("old2")});
    // The project arrives active and is archived by a second write, so the archive grows from two
    // rows to three next to the focused one.
    addProject(QStringLiteral("old3"), QStringLiteral("Третий"));
    ProjectsCompanion archive;
    archive.isArchived = true;
    db().update(db().projects(), archive, QStringLiteral("id = ?"), {QStringLiteral("old3")});
    settle();

    ASSERT_FALSE(restore.isNull());
    EXPECT_TRUE(restore->hasFocus());
    // The three are old1, old2 and old3; "live" is not counted.
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("archiveCount"))->text(), QStringLiteral("3"));
    // Clicking the kept button proves that it still acts on old1 after its neighbours changed. The
    // result is read from the database, not from the screen.
    static_cast<QAbstractButton*>(restore.data())->click();
    settle();
    EXPECT_FALSE(db().projectDao().findById(QStringLiteral("old1"))->isArchived);
}

} // namespace
} // namespace korvane
