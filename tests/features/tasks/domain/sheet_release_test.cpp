#include "features/tasks/domain/sheet_release.h"

#include <gtest/gtest.h>

namespace korvane {

TEST(SheetReleaseTest, SnapOrCloseDecisions)
{
    struct Case
    {
        double size;
        double velocity;
        SheetRelease expected;
    };
    const Case cases[] = {
        {0.9, 701, SheetRelease::Close},         // a fast fling down closes from any size
        {0.96, 701, SheetRelease::Close},
        {0.9, 700, SheetRelease::SnapToInitial}, // 700 by itself does not
        {0.77, 0, SheetRelease::Close},          // a slow release well below the initial size
        {0.79, 0, SheetRelease::SnapToInitial},
        {0.77, -350, SheetRelease::SnapToInitial}, // an upward fling rescues it
        {0.77, -299, SheetRelease::Close},
        {0.77, -300, SheetRelease::SnapToInitial},
        {0.95, 0, SheetRelease::SnapToMax},
        {0.91, 0, SheetRelease::SnapToInitial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.velocity);
        EXPECT_EQ(sheetReleaseDecision(c.size, c.velocity, 0.9, 0.96), c.expected);
    }
    // A tie goes to the initial size.
    EXPECT_EQ(sheetReleaseDecision(0.75, 0, 0.5, 1.0), SheetRelease::SnapToInitial);
}

} // namespace korvane
