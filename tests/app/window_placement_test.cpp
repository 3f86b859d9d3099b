/*
 * Checks how a window gets its geometry: the first time from the free area of the screen, later
 * from what was remembered in the device settings. The first test feeds plain rectangles to the
 * calculation, so it needs no real screens; the second goes through a real widget and in-memory
 * settings.
 */
#include "app/window_placement.h"
#include "database/device_settings.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The first window fits the screen's free area with its title bar, whatever the screen.
TEST(WindowPlacementTest, TheFirstWindowFitsTheScreen)
{
    const struct
    {
        const char* name;
        QRect available;
        QSize expected;
    } cases[] = {
        {"phone-sized", QRect(0, 0, 390, 844), QSize(374, 796)},
        {"laptop", QRect(0, 0, 1280, 800), QSize(1264, 752)},
        {"laptop with a top panel", QRect(0, 32, 1280, 768), QSize(1264, 720)},
        {"large", QRect(0, 0, 2560, 1440), WindowPlacement::kPreferredSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect geometry = WindowPlacement::firstGeometry(c.available);
        EXPECT_EQ(geometry.size(), c.expected);
        // Adds the frame back around the window. In the cases above the allowance is 16 by 48,
        // which gives margins of 8 on the left, right and bottom and 40 on top: 374x796 grows to
        // 390x844, exactly the phone-sized area.
        const QRect framed = geometry.marginsAdded(QMargins(WindowPlacement::kFrameAllowance.width() / 2,
                                                            WindowPlacement::kFrameAllowance.height()
                                                                - WindowPlacement::kFrameAllowance.width() / 2,
                                                            WindowPlacement::kFrameAllowance.width() / 2,
                                                            WindowPlacement::kFrameAllowance.width() / 2));
        EXPECT_TRUE(c.available.contains(framed)) << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                                                  << framed.height();
    }
}

TEST(WindowPlacementTest, TheWindowReopensWhereItWasLeft)
{
    DeviceSettings device(QStringLiteral(":memory:"));
    QWidget first;
    WindowPlacement::place(first, device); // nothing remembered: fitted to the screen
    // Differs from the fitted geometry, so the second window can get this size only from the
    // settings. Just the size is compared, not the position.
    first.setGeometry(100, 120, 900, 600);
    WindowPlacement::remember(first, device);

    QWidget next;
    WindowPlacement::place(next, device);
    EXPECT_EQ(next.geometry().size(), QSize(900, 600));
}

} // namespace
} // namespace korvane
