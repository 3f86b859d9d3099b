/*
 * Table tests of the heat map's opacity steps and legend values, and of reading a project's tag
 * colour from text.
 */
#include "features/reports/domain/heat_scale.h"
#include "features/reports/domain/project_tag_color.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(HeatScaleTest, ShadesByShareOfTheBusiestDay)
{
    // With a maximum of 10 the steps change at 3, 6 and 8. A count of zero or less is fully
    // transparent, and a positive count with a maximum of 0 gets the faintest shade, so there is
    // no division by zero to show.
    const struct
    {
        int count;
        int max;
        double opacity;
    } cases[] = {{0, 10, 0},   {-1, 10, 0},  {1, 10, 0.3},  {2, 10, 0.3}, {3, 10, 0.5},  {5, 10, 0.5},
                 {6, 10, 0.72}, {7, 10, 0.72}, {8, 10, 1.0}, {10, 10, 1.0}, {1, 0, 0.3}, {1, 1, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.max));
        EXPECT_DOUBLE_EQ(heatOpacity(c.count, c.max), c.opacity);
    }
}

TEST(HeatScaleTest, LegendSamplesTheScale)
{
    EXPECT_EQ(heatLegendValues(10), (QList<int>{0, 1, 4, 10}));
    EXPECT_EQ(heatLegendValues(1), (QList<int>{0, 1, 2, 1}));
    EXPECT_EQ(heatLegendValues(0), (QList<int>{0, 1, 2, 0}));
    EXPECT_EQ(heatLegendValues(9), (QList<int>{0, 1, 4, 9})); // 3.6 rounds to 4
}

TEST(ProjectTagColorTest, ReadsSixAndEightDigits)
{
    // Six digits get full opacity, eight carry their own alpha first, and the "#" may be left out.
    // Text of another length gives the default 0xFF2BB673, while six characters that are not hex
    // give opaque black.
    const std::pair<const char*, quint32> cases[] = {{"#FF0000", 0xFFFF0000}, {"80FF0000", 0x80FF0000},
                                                     {"", 0xFF2BB673},        {"#ABC", 0xFF2BB673},
                                                     {"#zzzzzz", 0xFF000000}, {"#33c3b8", 0xFF33C3B8}};
    for (const auto& [text, colour] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(projectTagColor(QString::fromUtf8(text)), colour);
    }
}

} // namespace
} // namespace korvane
