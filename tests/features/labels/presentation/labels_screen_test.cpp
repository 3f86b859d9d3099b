/*
 * Tests that the labels page keeps its widgets while the data under them changes. The fixture
 * opens an active window on two labels; a test then writes to the database or clicks, lets the
 * change settle and looks at the same widgets again. Chips and stars are found by object names
 * that contain the label's name.
 */
#include "features/labels/presentation/labels_screen.h"

#include "shared/widgets/chip.h"
#include "support/provider_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace korvane {
namespace {

class LabelsScreenTest : public test::ProviderFixture
{
protected:
    LabelsScreenTest()
    {
        addLabel(QStringLiteral("дом"));
        addLabel(QStringLiteral("звонок"));
        screen = std::make_unique<LabelsScreen>(scope(), ShellActions{});
        screen->resize(1000, 700);
        screen->show();
        screen->activateWindow();
        // Keyboard focus needs an active window. EXPECT is used because GoogleTest's ASSERT macros
        // return from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        settle();
    }

    // Null when no chip has the name. The label's name is part of the object name, so a rename
    // must change that too.
    Chip* chip(const QString& name) const { return screen->findChild<Chip*>(QStringLiteral("labelChip:") + name); }

    std::unique_ptr<LabelsScreen> screen;
};

// A live change keeps the focused chip where it is and shows the new data.
TEST_F(LabelsScreenTest, AFocusedChipSurvivesEveryLiveChange)
{
    QPointer<Chip> held = chip(QStringLiteral("звонок"));
    ASSERT_TRUE(held);
    held->setFocus();
    ASSERT_TRUE(held->hasFocus());
    struct Change
    {
        const char* name;
        std::function<void()> apply;
        QString shown;
    };
    // Applied in order to the same page. Ids keep the first name: after the rename, label-звонок
    // is the id of a label shown as созвон.
    const QList<Change> changes{
        {"a label added", [&] { addLabel(QStringLiteral("работа")); }, QStringLiteral("звонок")},
        {"another label gone",
         [&] { db().deleteWhere(db().labels(), QStringLiteral("id = ?1"), {QStringLiteral("label-дом")}); },
         QStringLiteral("звонок")},
        {"it is renamed",
         [&] { renameLabel(QStringLiteral("label-звонок"), QStringLiteral("созвон")); },
         QStringLiteral("созвон")},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply();
        settle();
        ASSERT_FALSE(held.isNull());
        EXPECT_TRUE(held->hasFocus());
        EXPECT_EQ(held->text(), change.shown);
        EXPECT_EQ(chip(change.shown), held.data());
    }
    ASSERT_TRUE(chip(QStringLiteral("работа")));
    EXPECT_TRUE(chip(QStringLiteral("работа"))->isVisible());
    // Holds whether the chip was destroyed or merely hidden.
    EXPECT_FALSE(chip(QStringLiteral("дом")) && chip(QStringLiteral("дом"))->isVisible());
}

TEST_F(LabelsScreenTest, TheStarFollowsTheFavouriteOnTheSameItem)
{
    QPointer<QToolButton> star = screen->findChild<QToolButton*>(QStringLiteral("favoriteStar:дом"));
    ASSERT_TRUE(star);
    EXPECT_EQ(star->toolTip(), QStringLiteral("В избранное"));
    star->click();
    settle();
    ASSERT_FALSE(star.isNull());
    EXPECT_EQ(star->toolTip(), QStringLiteral("Убрать из избранного"));
}

TEST_F(LabelsScreenTest, TheLastLabelGoneShowsTheEmptyStateAndANewOneTheList)
{
    db().deleteWhere(db().labels(), QStringLiteral("1 = 1"));
    settle();
    // Kept as a plain pointer and read again after a label is added, so the block has to be
    // hidden, not deleted.
    QWidget* empty = screen->findChild<QWidget*>(QStringLiteral("labelsEmpty"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    addLabel(QStringLiteral("новая"));
    settle();
    EXPECT_FALSE(empty->isVisible());
    ASSERT_TRUE(chip(QStringLiteral("новая")));
    EXPECT_TRUE(chip(QStringLiteral("новая"))->isVisible());
}

} // namespace
} // namespace korvane
