/*
 * Describes a palette as a plain value, its brightness plus one colour per token, with shared
 * instances for dark and light.
 */
#pragma once

#include <QColor>

namespace korvane {

enum class AppBrightness
{
    Dark,
    Light,
};

// The nineteen colour tokens of one brightness. Every colour is opaque.
struct AppPalette
{
    // A palette built by hand is dark with invalid colours until they are filled in.
    AppBrightness brightness = AppBrightness::Dark;
    QColor bg;
    QColor bgElevated;
    QColor sidebar;
    QColor sidebarHover;
    QColor surface;
    QColor surfaceHover;
    QColor surfacePressed;
    QColor border;
    QColor borderMuted;
    QColor textPrimary;
    QColor textSecondary;
    QColor textMuted;
    QColor accent;
    QColor accentHover;
    QColor accentMuted;
    QColor danger;
    QColor success;
    QColor warning;
    QColor info;

    static const AppPalette& dark();
    static const AppPalette& light();
    static const AppPalette& of(AppBrightness brightness);

    // Memberwise, so brightness counts as well as the colours.
    bool operator==(const AppPalette&) const = default;
};

} // namespace korvane
