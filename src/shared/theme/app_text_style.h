#pragma once

#include "shared/theme/app_colors.h"

#include <QFont>

namespace korvane {

// One text style: a font, a colour token and a line height (a multiple of the size).
struct AppTextStyle
{
    QFont font;
    AppColorToken colorToken = AppColorToken::TextPrimary;
    double height = 1.2;

    QColor color() const { return AppColors::color(colorToken); }
    int pixelSize() const { return font.pixelSize(); }
    int lineHeightPx() const;
    AppTextStyle withColor(AppColorToken token) const;
};

} // namespace korvane
