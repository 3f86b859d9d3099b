/*
 * Resolves a colour token to the colour now in force, from one process-wide state that holds the
 * current palette and an optional chosen accent. Plain tokens come straight from the palette. The
 * accent family does too until an accent is chosen; after that its three colours are computed from
 * the choice at each call, so a palette switch shows on the next read. Blends run on real-numbered
 * channels and become 8-bit only in toColor. Nothing here locks the state or tells widgets to
 * repaint.
 */
#include "shared/theme/app_colors.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

struct AppColorState
{
    // Points at one of the static palettes, which live as long as the process, so it is valid even
    // before the first install.
    const AppPalette* palette = &AppPalette::dark();
    std::optional<QColor> accentOverride;
};

AppColorState& state()
{
    // Built on first use, so code that runs during static initialisation can ask for colours too.
    static AppColorState colors;
    return colors;
}

// Channels as real numbers, so that chained blends round only once, at the end.
struct RealRgb
{
    double red;
    double green;
    double blue;
};

RealRgb realOf(const QColor& color)
{
    return {color.redF(), color.greenF(), color.blueF()};
}

// Clamping first keeps the result within 0 to 255; rounding goes to the nearest step, so 0.5 gives
// 127.5 and then 128.
int eightBit(double channel)
{
    return int(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

QColor toColor(const RealRgb& rgb)
{
    return QColor(eightBit(rgb.red), eightBit(rgb.green), eightBit(rgb.blue));
}

RealRgb shade(const RealRgb& c, double t)
{
    return {c.red * (1 - t), c.green * (1 - t), c.blue * (1 - t)};
}

// Moves each channel 16 % of the way to white: 100 becomes 100 + 155 × 0.16 = 124.8, shown as 125.
RealRgb tint(const RealRgb& c)
{
    constexpr double amount = 0.16;
    return {c.red + (1 - c.red) * amount, c.green + (1 - c.green) * amount, c.blue + (1 - c.blue) * amount};
}

RealRgb composite(const RealRgb& f, double a, const RealRgb& b)
{
    return {f.red * a + b.red * (1 - a), f.green * a + b.green * (1 - a), f.blue * a + b.blue * (1 - a)};
}

bool darkInForce()
{
    return state().palette->brightness == AppBrightness::Dark;
}

// The light palette darkens the chosen accent so that white text on it stays legible.
RealRgb overrideAccent(const RealRgb& chosen)
{
    return darkInForce() ? chosen : shade(chosen, 0.22);
}

} // namespace

const AppPalette& AppColors::palette()
{
    return *state().palette;
}

void AppColors::installPalette(const AppPalette& palette)
{
    // Only the brightness of the argument counts: the static palette of that brightness is
    // installed, so a temporary may be passed, but altered colours in it are ignored.
    state().palette = &AppPalette::of(palette.brightness);
}

std::optional<QColor> AppColors::accentOverride()
{
    return state().accentOverride;
}

void AppColors::setAccentOverride(const std::optional<QColor>& accent)
{
    state().accentOverride = accent;
}

QColor AppColors::accent()
{
    const auto& chosen = state().accentOverride;
    if (!chosen)
        return palette().accent;
    return toColor(overrideAccent(realOf(*chosen)));
}

QColor AppColors::accentHover()
{
    const auto& chosen = state().accentOverride;
    if (!chosen)
        return palette().accentHover;
    // Starts from the chosen colour, not from accent(): on the light palette a channel of 200
    // hovers at 128 while the accent itself is at 156.
    const RealRgb c = realOf(*chosen);
    return toColor(darkInForce() ? tint(c) : shade(c, 0.36));
}

QColor AppColors::accentMuted()
{
    const auto& chosen = state().accentOverride;
    if (!chosen)
        return palette().accentMuted;
    const double opacity = darkInForce() ? 0.22 : 0.16;
    // On the dark palette a channel of 100 over a bg channel of 21 gives 22 + 16.38, so 38.
    return toColor(composite(overrideAccent(realOf(*chosen)), opacity, realOf(palette().bg)));
}

QColor AppColors::color(AppColorToken token)
{
    // With no default case, compilers can warn about a token left out; the return below serves
    // values outside the enum.
    switch (token) {
    case AppColorToken::Bg: return bg();
    case AppColorToken::BgElevated: return bgElevated();
    case AppColorToken::Sidebar: return sidebar();
    case AppColorToken::SidebarHover: return sidebarHover();
    case AppColorToken::Surface: return surface();
    case AppColorToken::SurfaceHover: return surfaceHover();
    case AppColorToken::SurfacePressed: return surfacePressed();
    case AppColorToken::Border: return border();
    case AppColorToken::BorderMuted: return borderMuted();
    case AppColorToken::TextPrimary: return textPrimary();
    case AppColorToken::TextSecondary: return textSecondary();
    case AppColorToken::TextMuted: return textMuted();
    case AppColorToken::Accent: return accent();
    case AppColorToken::AccentHover: return accentHover();
    case AppColorToken::AccentMuted: return accentMuted();
    case AppColorToken::Danger: return danger();
    case AppColorToken::Success: return success();
    case AppColorToken::Warning: return warning();
    case AppColorToken::Info: return info();
    }
    return textPrimary();
}

// These strings become the tone values in the generated style sheet, so renaming one leaves labels
// that still use the old name without their colour.
QString AppColors::tokenName(AppColorToken token)
{
    switch (token) {
    case AppColorToken::Bg: return QStringLiteral("bg");
    case AppColorToken::BgElevated: return QStringLiteral("bgElevated");
    case AppColorToken::Sidebar: return QStringLiteral("sidebar");
    case AppColorToken::SidebarHover: return QStringLiteral("sidebarHover");
    case AppColorToken::Surface: return QStringLiteral("surface");
    case AppColorToken::SurfaceHover: return QStringLiteral("surfaceHover");
    case AppColorToken::SurfacePressed: return QStringLiteral("surfacePressed");
    case AppColorToken::Border: return QStringLiteral("border");
    case AppColorToken::BorderMuted: return QStringLiteral("borderMuted");
    case AppColorToken::TextPrimary: return QStringLiteral("textPrimary");
    case AppColorToken::TextSecondary: return QStringLiteral("textSecondary");
    case AppColorToken::TextMuted: return QStringLiteral("textMuted");
    case AppColorToken::Accent: return QStringLiteral("accent");
    case AppColorToken::AccentHover: return QStringLiteral("accentHover");
    case AppColorToken::AccentMuted: return QStringLiteral("accentMuted");
    case AppColorToken::Danger: return QStringLiteral("danger");
    case AppColorToken::Success: return QStringLiteral("success");
    case AppColorToken::Warning: return QStringLiteral("warning");
    case AppColorToken::Info: return QStringLiteral("info");
    }
    return {};
}

// The alpha of `color` itself is ignored; only `opacity` weighs it.
QColor compositeOver(const QColor& color, double opacity, const QColor& background)
{
    return toColor(composite(realOf(color), opacity, realOf(background)));
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

} // namespace korvane
