#include "database/daos/project_dao.h"
#include "features/auth/application/current_user.h"
#include "features/projects/projects_fixture.h"
#include "features/templates/application/template_controller.h"
#include "features/templates/application/template_providers.h"
#include "features/templates/presentation/template_gallery.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class TemplateGalleryTest : public test::ProjectsFixture
{
protected:
    TemplateGalleryTest()
    {
        setCurrentUserId(QStringLiteral("me"));
        m_window.resize(900, 640);
        gallery = new TemplateGallery(scope(), std::nullopt, false, {}, nullptr, &m_window);
        gallery->resize(m_window.size());
        m_window.show();
        m_window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_window));
        settle();
    }

    QLineEdit* search() const { return gallery->findChild<QLineEdit*>(QStringLiteral("templateSearch")); }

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

    QTest::keyClicks(field, QStringLiteral("zq"));
    settle();
    EXPECT_TRUE(gallery->shownTemplateNames().isEmpty());
    // Back between the two letters, and type there.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_X);
    settle();
    ASSERT_EQ(search(), field.data());
    EXPECT_EQ(field->text(), QStringLiteral("zxq"));
    EXPECT_EQ(field->cursorPosition(), 2);
    EXPECT_TRUE(field->hasFocus());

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
    field->setCursorPosition(3);
    settle();
    EXPECT_TRUE(gallery->shownTemplateNames().isEmpty());

    addProject(QStringLiteral("p"), QStringLiteral("Trip"));
    scope().read(templateControllerProvider)->saveFromProject(*db().projectDao().findById(QStringLiteral("p")));
    settle();
    EXPECT_EQ(gallery->shownTemplateNames(), QStringList{QStringLiteral("Trip")});
    ASSERT_EQ(search(), field.data());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 3);
}

} // namespace
} // namespace korvane
