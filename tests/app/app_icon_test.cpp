#include "app/app_icon.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(AppIconTest, EveryShippedSizeIsCompiledIn)
{
    const QIcon icon = korvaneAppIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QPixmap pixmap = icon.pixmap(size);
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), QSize(size, size));
        // Drawn, not blank: the middle of the square is the icon's colour.
        EXPECT_GT(pixmap.toImage().pixelColor(size / 4, size / 2).alpha(), 200);
    }
}

} // namespace
} // namespace korvane
