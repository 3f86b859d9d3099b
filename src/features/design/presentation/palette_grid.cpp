/*
 * Shows the named colours as a set of swatches. The constructor makes one PaletteSwatch for each
 * entry of a list that all grids share, so the list's order is the order on the page.
 */
#include "features/design/presentation/palette_grid.h"

#include "features/design/presentation/palette_swatch.h"
#include "shared/theme/app_colors.h"
#include "shared/widgets/wrap_layout.h"

namespace korvane {

namespace {

// Reads the theme colours at the moment of the call. The four priority colours are literals
// instead, and must match GalleryTaskCard::priorityColor.
QList<GallerySwatch> currentSwatches()
{
    return {
        {QStringLiteral("bg"), AppColors::bg()},
        {QStringLiteral("bgElevated"), AppColors::bgElevated()},
        {QStringLiteral("sidebar"), AppColors::sidebar()},
        {QStringLiteral("surface"), AppColors::surface()},
        {QStringLiteral("surfaceHover"), AppColors::surfaceHover()},
        {QStringLiteral("surfacePressed"), AppColors::surfacePressed()},
        {QStringLiteral("border"), AppColors::border()},
        {QStringLiteral("textPrimary"), AppColors::textPrimary()},
        {QStringLiteral("accent"), AppColors::accent()},
        {QStringLiteral("success"), AppColors::success()},
        {QStringLiteral("warning"), AppColors::warning()},
        {QStringLiteral("info"), AppColors::info()},
        {QStringLiteral("priority1"), QColor::fromRgba(0xFFF0635E)},
        {QStringLiteral("priority2"), QColor::fromRgba(0xFFFFB84D)},
        {QStringLiteral("priority3"), QColor::fromRgba(0xFF4D8DFF)},
        {QStringLiteral("priority4"), QColor::fromRgba(0xFF8A8A8A)},
    };
}

} // namespace

const QList<GallerySwatch>& PaletteGrid::swatches()
{
    // A function-local static runs currentSwatches once, on the first call, whether that comes
    // from a grid or from outside. The returned reference stays valid afterwards, and a later
    // palette change does not alter the list.
    static const QList<GallerySwatch> firstSeen = currentSwatches();
    return firstSeen;
}

PaletteGrid::PaletteGrid(QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new WrapLayout(this, 12);
    for (const GallerySwatch& swatch : swatches())
        grid->addWidget(new PaletteSwatch(swatch.name, swatch.color, this));
}

} // namespace korvane
