#pragma once

#include "shared/theme/app_palette.h"

#include <QColor>
#include <QString>

#include <optional>

namespace korvane {

// Names of the colour tokens, for widgets that keep a token rather than a colour so
// that they follow theme and accent changes.
enum class AppColorToken
{
    Bg,
    BgElevated,
    Sidebar,
    SidebarHover,
    Surface,
    SurfaceHover,
    SurfacePressed,
    Border,
    BorderMuted,
    TextPrimary,
    TextSecondary,
    TextMuted,
    Accent,
    AccentHover,
    AccentMuted,
    Danger,
    Success,
    Warning,
    Info,
};

// The colour tokens in force for the whole process (UI thread only). Read them when
// painting, never cache them: the theme builder swaps the palette and the user's
// accent replaces the accent family.
class AppColors
{
public:
    static QColor bg() { return palette().bg; }
    static QColor bgElevated() { return palette().bgElevated; }
    static QColor sidebar() { return palette().sidebar; }
    static QColor sidebarHover() { return palette().sidebarHover; }
    static QColor surface() { return palette().surface; }
    static QColor surfaceHover() { return palette().surfaceHover; }
    static QColor surfacePressed() { return palette().surfacePressed; }
    static QColor border() { return palette().border; }
    static QColor borderMuted() { return palette().borderMuted; }
    static QColor textPrimary() { return palette().textPrimary; }
    static QColor textSecondary() { return palette().textSecondary; }
    static QColor textMuted() { return palette().textMuted; }
    static QColor accent();
    static QColor accentHover();
    static QColor accentMuted();
    static QColor danger() { return palette().danger; }
    static QColor success() { return palette().success; }
    static QColor warning() { return palette().warning; }
    static QColor info() { return palette().info; }
    static bool isDark() { return palette().brightness == AppBrightness::Dark; }

    static QColor color(AppColorToken token);
    // "textMuted", as used in generated style sheets.
    static QString tokenName(AppColorToken token);

    static const AppPalette& palette();
    // Only the theme builder calls this.
    static void installPalette(const AppPalette& palette);

    static std::optional<QColor> accentOverride();
    static void setAccentOverride(const std::optional<QColor>& accent);
};

// `color` with opacity `opacity` painted over the opaque `background`; opaque result.
QColor compositeOver(const QColor& color, double opacity, const QColor& background);
// `color` with its alpha replaced by `opacity` (0..1).
QColor withOpacity(QColor color, double opacity);

} // namespace korvane
