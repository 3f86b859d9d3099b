#pragma once

#include "shared/theme/app_colors.h"
#include "shared/theme/app_motion.h"
#include "shared/theme/app_text_styles.h"
#include "shared/widgets/overlay_registry.h"

#include <QApplication>
#include <QWidget>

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
        AppTextStyles::setTextScaleOverride(std::nullopt);
        AppTextStyles::setDesktopTextScale(1.0);
    }
};

// A shown window of a given size with motion reduced, so overlays open and close at
// once; every overlay left open is closed after the test.
class KitWindowFixture : public ThemeFixture
{
protected:
    void SetUp() override
    {
        ThemeFixture::SetUp();
        AppMotion::setReducedOverride(true);
        window.resize(1280, 800);
        window.show();
    }

    void TearDown() override
    {
        OverlayRegistry::instance().closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ThemeFixture::TearDown();
    }

    QWidget window;
};

inline QString argbHex(const QColor& color)
{
    return QStringLiteral("#%1").arg(color.rgba(), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace korvane::test
