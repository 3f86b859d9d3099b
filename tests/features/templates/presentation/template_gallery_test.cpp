/*
 * Drives a TemplateGallery inside a shown, active window and checks which widgets and which typed
 * text outlive a change of content. The fixture builds the gallery on the scope of ProjectsFixture
 * with a user already set. Tests then type, click or store templates through
 * templateControllerProvider, call settle(), and only after that read names, cards or focus back.
 * QPointer serves as the probe for replacement: it turns null when the widget it watches is
 * deleted.
 */
#include "database/daos/project_dao.h"
#include "features/auth/application/current_user.h"
#include "features/projects/projects_fixture.h"
#include "features/templates/application/template_controller.h"
#include "features/templates/application/template_providers.h"
#include "features/templates/presentation/template_editor.h"
#include "features/templates/presentation/template_gallery.h"
#include "database/sqlite/connection.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snack.h"
#include "shared/widgets/snack_bar.h"
#include "shared/widgets/project_grid.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace korvane {
namespace {

class TemplateGalleryTest : public test::ProjectsFixture
{
protected:
    TemplateGalleryTest()
    {
        // The user is set before the gallery is built, so the gallery starts out with that user's
        // templates.
        setCurrentUserId(QStringLiteral("me"));
        m_window.resize(900, 640);
        gallery = new TemplateGallery(scope(), std::nullopt, false, {}, nullptr, &m_window);
        // No layout is set on the window here, so the gallery gets its size by hand.
        gallery->resize(m_window.size());
        m_window.show();
        // hasFocus() is true only in the active window, so without activation the focus checks
        // below would fail whatever the gallery does.
        m_window.activateWindow();
        // A constructor cannot use the ASSERT_ macros, because they return. A window that never
        // becomes active is recorded as a failure and the test body still runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        settle();
    }

    // Looks the field up by object name on each call, so comparing the result with an earlier
    // pointer shows whether the gallery swapped the field.
    QLineEdit* search() const { return gallery->findChild<QLineEdit*>(QStringLiteral("templateSearch")); }

    // Destroyed before the base fixture's destructor runs, and it takes the gallery, its child,
    // along.
    QWidget m_window;
    TemplateGallery* gallery = nullptr;
};

// Each keystroke filters the cards; the field the user types in is never replaced,
// so the cursor stays where the user put it (it used to jump to the end).
TEST_F(TemplateGalleryTest, TypingKeepsTheFieldItsFocusAndItsCursor)
{
    const QPointer<QLineEdit> field = search();
    ASSERT_TRUE(field);
    field->setFocus();
    const QStringList everything = gallery->shownTemplateNames();
    ASSERT_FALSE(everything.isEmpty());

    // No template matches "zq", so the grid goes empty. That is the largest change of content the
    // field has to live through.
    QTest::keyClicks(field, QStringLiteral("zq"));
    settle();
    EXPECT_TRUE(gallery->shownTemplateNames().isEmpty());
    // Back between the two letters, and type there.
    QTest::keyClick(field, Qt::Key_Left);
    // The cursor is at 2 after "zq" and at 1 after Left, so the letter lands in the middle: "zxq"
    // with the cursor at 2. A cursor pushed to the end by the filtering would give "zqx" and 3.
    QTest::keyClick(field, Qt::Key_X);
    settle();
    ASSERT_EQ(search(), field.data());
    EXPECT_EQ(field->text(), QStringLiteral("zxq"));
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_TRUE(field->hasFocus());

    // Typing one letter and taking it back ends on an empty query through real key events. The
    // full list has to return in its first order.
    field->clear();
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(gallery->shownTemplateNames(), everything);
    EXPECT_TRUE(field->hasFocus());
}

// A template saved meanwhile (on this or another device) shows without touching the
// search field either.
TEST_F(TemplateGalleryTest, ALiveChangeOfTheStoredTemplatesKeepsTheField)
{
    const QPointer<QLineEdit> field = search();
    ASSERT_TRUE(field);
    gallery->selectCategory(kMyTemplatesCategoryId);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Trip"));
    // Position 3 lies inside the four letters of "Trip", so a reset to the start or the end would
    // show up.
    field->setCursorPosition(3);
    settle();
    EXPECT_TRUE(gallery->shownTemplateNames().isEmpty());

    addProject(QStringLiteral("p"), QStringLiteral("Trip"));
    // The save goes through the controller and not the gallery, so the gallery has to notice the
    // change of the stored templates by itself. The query "Trip" still applies and lets the new
    // name through.
    scope().read(templateControllerProvider)->saveFromProject(*db().projectDao().findById(QStringLiteral("p")));
    settle();
    EXPECT_EQ(gallery->shownTemplateNames(), QStringList{QStringLiteral("Trip")});
    ASSERT_EQ(search(), field.data());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 3);
}

// A template saved elsewhere joins the grid beside the cards already shown: the card
// under the pointer stays the same widget.
TEST_F(TemplateGalleryTest, ALiveChangeKeepsTheCardsOfTheTemplatesStillShown)
{
    addProject(QStringLiteral("trip"), QStringLiteral("Trip"));
    scope().read(templateControllerProvider)->saveFromProject(*db().projectDao().findById(QStringLiteral("trip")));
    gallery->selectCategory(kMyTemplatesCategoryId);
    settle();
    ASSERT_EQ(gallery->shownTemplateNames(), QStringList{QStringLiteral("Trip")});
    auto* grid = gallery->findChild<ProjectGrid*>(QStringLiteral("templateGrid"));
    ASSERT_TRUE(grid && grid->cards().size() == 1);
    // Watches the card itself: if the grid rebuilt its cards, this pointer would become null.
    const QPointer<QWidget> card = grid->cards().first();

    addProject(QStringLiteral("dacha"), QStringLiteral("Dacha"));
    scope().read(templateControllerProvider)->saveFromProject(*db().projectDao().findById(QStringLiteral("dacha")));
    settle();
    // Carries out pending deleteLater() calls now. Otherwise a replaced card could still be
    // waiting for deletion, and the pointer check below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(gallery->shownTemplateNames().size(), 2);
    ASSERT_TRUE(card) << "the card of a template still shown stays";
    EXPECT_EQ(gallery->findChild<ProjectGrid*>(QStringLiteral("templateGrid")), grid);
    // Being alive is not enough: the old card must also still belong to the grid, next to the new
    // one.
    EXPECT_TRUE(grid->cards().contains(card.data()));
    EXPECT_EQ(grid->cards().size(), 2);
}

// A refused edit or delete of one's own template says so: the editor stays open with
// everything typed, and the template stays on show.
TEST_F(TemplateGalleryTest, ARefusedEditOrDeleteSaysSoAndKeepsWhatWasTyped)
{
    addProject(QStringLiteral("trip"), QStringLiteral("Trip"));
    const ProjectTemplate saved =
        scope().read(templateControllerProvider)->saveFromProject(*db().projectDao().findById(QStringLiteral("trip")));
    settle();
    // Searches the descendants of all top-level widgets, so a dialog's contents are found too.
    // Hidden widgets of the same name are passed over, and the result is null when none is
    // visible.
    const auto visibleNamed = [](const QString& name) -> QWidget* {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QWidget* found : top->findChildren<QWidget*>(name)) {
                if (found->isVisible())
                    return found;
            }
        }
        return nullptr;
    };
    // Gives an empty string when no snack is shown, so a comparison fails cleanly instead of
    // dereferencing null.
    const auto snackText = [this] {
        SnackBar* snack = AppSnack::current(&m_window);
        return snack ? snack->text() : QString();
    };

    gallery->preview(saved);
    settle();
    QTest::mouseClick(static_cast<QAbstractButton*>(visibleNamed(QStringLiteral("editTemplateButton"))), Qt::LeftButton);
    TemplateEditor* editor = nullptr;
    // The editor may take a few turns of the event loop to appear. The predicate stores what it
    // finds, so `editor` is set once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = static_cast<TemplateEditor*>(visibleNamed(QStringLiteral("templateEditor")))); }));
    const QPointer<TemplateEditor> open(editor);
    editor->nameField()->setText(QStringLiteral("Поездка на море"));
    // The fault stays set through the click and settle(), so the whole save runs into it, and is
    // lifted before the retry that has to succeed.
    db().connection().setWriteFault(SQLITE_FULL);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    settle();
    db().connection().setWriteFault(std::nullopt);
    ASSERT_TRUE(open) << "the editor closed on a refused save";
    EXPECT_TRUE(open->isVisible());
    EXPECT_EQ(open->nameField()->text(), QStringLiteral("Поездка на море"));
    EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
    // The stored name is still the old one: the new text lives only in the open editor.
    EXPECT_EQ(scope().read(templateControllerProvider)->readUserTemplates().first().name, QStringLiteral("Trip"));

    // Stored on the next try, and only then closed.
    QTest::mouseClick(open->saveButton(), Qt::LeftButton);
    settle();
    // A closed editor may be deleted or merely hidden, and either counts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }));
    EXPECT_EQ(scope().read(templateControllerProvider)->readUserTemplates().first().name, QStringLiteral("Поездка на море"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleNamed(QStringLiteral("deleteTemplateButton")) != nullptr; }));
    QTest::mouseClick(static_cast<QAbstractButton*>(visibleNamed(QStringLiteral("deleteTemplateButton"))), Qt::LeftButton);
    QWidget* confirm = nullptr;
    // The delete button only opens a confirmation, so the fault is set after this wait, just
    // before the click that does the deleting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (confirm = visibleNamed(QStringLiteral("confirmButton"))) != nullptr; }));
    db().connection().setWriteFault(SQLITE_FULL);
    QTest::mouseClick(confirm, Qt::LeftButton);
    settle();
    db().connection().setWriteFault(std::nullopt);
    EXPECT_EQ(snackText(), QStringLiteral("Не удалось сохранить изменения"));
    EXPECT_EQ(scope().read(templateControllerProvider)->readUserTemplates().size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleNamed(QStringLiteral("templatePreview")) != nullptr; }))
        << "the template stays on show";
}

} // namespace
} // namespace korvane
