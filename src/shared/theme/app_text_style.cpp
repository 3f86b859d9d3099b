/*
 * Rounds a style's line height up to whole pixels and makes recoloured copies of a style.
 */
#include "shared/theme/app_text_style.h"

#include <cmath>

namespace korvane {

int AppTextStyle::lineHeightPx() const
{
    // 14 px at 1.35 is 18.9, so 19: rounding down would make the line shorter than asked.
    return int(std::ceil(font.pixelSize() * height));
}

AppTextStyle AppTextStyle::withColor(AppColorToken token) const
{
    AppTextStyle copy = *this;
    copy.colorToken = token;
    return copy;
}

} // namespace korvane
