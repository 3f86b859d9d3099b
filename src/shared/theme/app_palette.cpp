/*
 * Holds the fixed dark and light colour sets and picks one by brightness. Each set is built on its
 * first request and then handed out by reference, so callers may keep its address while the
 * process runs.
 */
#include "shared/theme/app_palette.h"

namespace korvane {

namespace {

// Reads 0xAARRGGBB and keeps the alpha byte, so each value needs its leading FF: 0x0015171C would
// be fully transparent.
QColor argb(quint32 value)
{
    return QColor::fromRgba(value);
}

} // namespace

const AppPalette& AppPalette::dark()
{
    // Designated initialisers must follow the order of the members in AppPalette; a colour left
    // out becomes an invalid QColor.
    static const AppPalette palette {
        .brightness = AppBrightness::Dark,
        .bg = argb(0xFF15171C),
        .bgElevated = argb(0xFF1C1F26),
        .sidebar = argb(0xFF1A1C22),
        .sidebarHover = argb(0xFF24272F),
        .surface = argb(0xFF20242C),
        .surfaceHover = argb(0xFF272C35),
        .surfacePressed = argb(0xFF2F343F),
        .border = argb(0xFF333945),
        .borderMuted = argb(0xFF252A32),
        .textPrimary = argb(0xFFECEEF2),
        .textSecondary = argb(0xFFAAB2C0),
        .textMuted = argb(0xFF939AA8),
        .accent = argb(0xFF14B8A6),
        .accentHover = argb(0xFF2DD4BF),
        .accentMuted = argb(0xFF123730),
        .danger = argb(0xFFF0635E),
        .success = argb(0xFF3FB97A),
        .warning = argb(0xFFE8A23D),
        .info = argb(0xFF5B8DEF),
    };
    return palette;
}

const AppPalette& AppPalette::light()
{
    static const AppPalette palette {
        .brightness = AppBrightness::Light,
        .bg = argb(0xFFEEF1F4),
        .bgElevated = argb(0xFFFFFFFF),
        .sidebar = argb(0xFFE7EAEE),
        .sidebarHover = argb(0xFFD2D8E0),
        .surface = argb(0xFFFFFFFF),
        .surfaceHover = argb(0xFFEBEEF2),
        .surfacePressed = argb(0xFFDEE3E9),
        .border = argb(0xFFC3CBD5),
        .borderMuted = argb(0xFFDCE1E8),
        .textPrimary = argb(0xFF161A21),
        .textSecondary = argb(0xFF4A525F),
        .textMuted = argb(0xFF5D6470),
        .accent = argb(0xFF0E9C8E),
        .accentHover = argb(0xFF0B8276),
        .accentMuted = argb(0xFFD9EFEA),
        .danger = argb(0xFFB73730),
        .success = argb(0xFF1F8E50),
        .warning = argb(0xFF8A5710),
        .info = argb(0xFF2A5FCC),
    };
    return palette;
}

const AppPalette& AppPalette::of(AppBrightness brightness)
{
    // Anything other than Dark gets the light palette, so a further brightness value would need
    // its own branch here.
    return brightness == AppBrightness::Dark ? dark() : light();
}

} // namespace korvane
