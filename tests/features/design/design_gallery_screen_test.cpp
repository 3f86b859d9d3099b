/*
 * Tests the design gallery: its sample tasks, the cards on the screen, the quick-add button and
 * the colour swatches. Sample tasks carry a fixed moment to keep the gallery the same from day to
 * day, while the overdue card is dated relative to the moment the screen was built. The swatches
 * are static and shared by all screens, so the test that changes the theme depends on what was
 * captured first.
 */
#include "features/design/presentation/design_gallery_screen.h"
#include "features/design/presentation/gallery_sample_task.h"
#include "features/design/presentation/gallery_task_card.h"
#include "features/design/presentation/palette_grid.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_fixture.h"

#include <QAbstractButton>

namespace korvane {
namespace {

class DesignGalleryTest : public test::ThemeFixture {};

TEST_F(DesignGalleryTest, SampleTasksUseTheFixedMoment)
{
    const QDateTime moment(QDate(2026, 5, 12), QTime(10, 0));
    // The sort order comes from the id read as a number, not from the third argument. Here both
    // are 3; the next sample separates them with id "x" and argument 2, which gives 0.
    const TaskEntry numbered = gallerySampleTask(QStringLiteral("3"), QStringLiteral("Задача"), 3);
    EXPECT_EQ(numbered.dueDate, moment);
    EXPECT_EQ(numbered.createdAt, moment);
    EXPECT_EQ(numbered.sortOrder, 3);
    EXPECT_EQ(numbered.revision, 1);
    EXPECT_FALSE(numbered.completedAt);

    const TaskEntry done = gallerySampleTask(QStringLiteral("x"), QStringLiteral("Готово"), 2, std::nullopt,
                                             std::nullopt, true);
    EXPECT_EQ(done.sortOrder, 0);
    // A completed sample gets the fixed moment as its completion time, and an open one has none.
    EXPECT_EQ(done.completedAt, moment);
}

TEST_F(DesignGalleryTest, OverdueSampleIsOneCalendarDayBeforeTheBuild)
{
    DesignGalleryScreen screen;
    const auto cards = screen.findChildren<GalleryTaskCard*>();
    // Fatal, because the cards are then picked by position: the last is the overdue one and the
    // fifth the completed one.
    ASSERT_EQ(cards.size(), 6);
    const TaskEntry& overdue = cards.last()->task();
    EXPECT_EQ(overdue.id, QStringLiteral("11"));
    // A calendar day back at the same wall-clock time, which is not always 24 hours where the
    // clocks change.
    EXPECT_EQ(overdue.dueDate->date(), screen.builtAt().date().addDays(-1));
    EXPECT_EQ(overdue.dueDate->time(), screen.builtAt().time());
    EXPECT_TRUE(cards.at(4)->task().isCompleted);
}

TEST_F(DesignGalleryTest, QuickAddButtonAsksTheHost)
{
    int opened = 0;
    DesignGalleryScreen screen([&opened] { ++opened; });
    // Found by object name, so renaming the button in the screen breaks this lookup.
    auto* add = screen.findChild<QAbstractButton*>(QStringLiteral("galleryQuickAdd"));
    ASSERT_TRUE(add);
    add->click();
    EXPECT_EQ(opened, 1);
    // The callback is optional, and a click without one must not call an empty function.
    DesignGalleryScreen withoutHost;
    withoutHost.findChild<QAbstractButton*>(QStringLiteral("galleryQuickAdd"))->click(); // nothing happens
}

TEST_F(DesignGalleryTest, PaletteGridKeepsTheColoursItFirstSaw)
{
    DesignGalleryScreen first;
    // Copied before the theme changes, to have a value to compare with afterwards.
    const QColor surface = PaletteGrid::swatches().at(3).color;
    EXPECT_EQ(PaletteGrid::swatches().at(3).name, QStringLiteral("surface"));
    EXPECT_EQ(PaletteGrid::swatches().size(), 16);
    buildAppTheme(AppBrightness::Light);
    // Building a second screen under the light theme gives the grid an occasion to read the
    // colours again, which it must not take.
    DesignGalleryScreen second;
    EXPECT_EQ(PaletteGrid::swatches().at(3).color, surface);
}

} // namespace
} // namespace korvane
