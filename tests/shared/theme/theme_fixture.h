#pragma once

#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"

#include <gtest/gtest.h>

namespace korvane::test {

// Starts every test from the process's initial theme state and restores it after.
class ThemeFixture : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        AppColors::setAccentOverride(std::nullopt);
        AppColors::installPalette(AppPalette::dark());
        AppMotion::setReducedOverride(std::nullopt);
        AppMotion::setDesktopReduced(false);
    }
};

inline QString argbHex(const QColor& color)
{
    return QStringLiteral("#%1").arg(color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace korvane::test
